// The run's start-up and frame loop, one frame at a time, and the program's command line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/Registry.h"
#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/loop/FrameLoop.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

class FrameLoopTest : public test::EngineTest {
protected:
    // Options for a small headless run that starts in the "Map" scene. The tests that pass -1 as
    // the frame limit end their runs by other means or simply stop stepping.
    LoopOptions Headless(int frameLimit) {
        LoopOptions o;
        o.assets = DRESSUP_ASSETS_DIR;
        o.backend.width = 320;
        o.backend.height = 200;
        o.frameLimit = frameLimit;
        o.firstScene = "Map";
        o.registerTypes = RegisterGameTypes;
        return o;
    }
};

TEST_F(FrameLoopTest, RunsOneFramePerStepUpToTheLimitAndQuitsOnFinish) {
    std::vector<std::string> phases;
    int quits = 0;
    LoopOptions o = Headless(3);
    o.phase = [&](const char* what) { phases.emplace_back(what); };
    // The counter hangs on the Quit phase, so it shows how often the run's shutdown hooks are
    // called.
    o.install = [&] { Engine::Get().AddFrameHook(FramePhase::Quit, [&] { ++quits; }); };
    FrameLoop loop;
    std::string error;
    ASSERT_TRUE(loop.Start(std::move(o), error)) << error;
    // The order matters as well as the names: the engine is installed before the first scene is
    // loaded.
    EXPECT_EQ((std::vector<std::string>{"back end ready", "engine installed", "scene loaded"}), phases);
    EXPECT_EQ(320, Screen::width());
    EXPECT_EQ("Map", Engine::Get().activeScene().name);
    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(loop.Step());
        EXPECT_EQ(i, Engine::Get().frameCount());
    }
    EXPECT_FALSE(loop.Step()) << "the frame limit ends the run";
    // The refused step must not have run a frame, so the count stays at the limit.
    EXPECT_EQ(3, Engine::Get().frameCount());
    loop.Finish();
    // Finishing twice is deliberate: the second call must not run the quit hooks again, and a
    // finished loop must refuse to step.
    loop.Finish();
    EXPECT_EQ(1, quits);
    EXPECT_FALSE(loop.Step());
}

TEST_F(FrameLoopTest, TheFrameHookAndAQuitRequestEndTheRunBeforeTheirFrame) {
    int calls = 0;
    LoopOptions o = Headless(-1);
    // Returns true on calls 1 and 2 and false on call 3, so the third step ends the run before its
    // frame and the frame count stays at 2.
    o.beforeFrame = [&] { return ++calls < 3; };
    FrameLoop loop;
    std::string error;
    ASSERT_TRUE(loop.Start(std::move(o), error)) << error;
    EXPECT_TRUE(loop.Step());
    EXPECT_TRUE(loop.Step());
    EXPECT_FALSE(loop.Step());
    EXPECT_EQ(2, Engine::Get().frameCount());

    FrameLoop again;
    ASSERT_TRUE(again.Start(Headless(-1), error)) << error;
    EXPECT_TRUE(again.Step());
    // Requested between frames, the quit takes effect at the next step, which returns false.
    Engine::Get().RequestQuit();
    EXPECT_FALSE(again.Step());
}

TEST_F(FrameLoopTest, AMissingSceneStopsTheStartWithItsName) {
    LoopOptions o = Headless(1);
    o.firstScene = "NoSuchScene";
    FrameLoop loop;
    std::string error;
    EXPECT_FALSE(loop.Start(std::move(o), error));
    EXPECT_NE(std::string::npos, error.find("\"NoSuchScene\"")) << error;
    // A failed start leaves no back end behind, and stepping such a loop has to return false
    // rather than crash.
    EXPECT_EQ(nullptr, loop.backend());
    EXPECT_FALSE(loop.Step());
}

TEST_F(FrameLoopTest, AHeadlessRunFollowsItsFixedStepAndHasNoPixels) {
    LoopOptions o = Headless(-1);
    // Two steps of 0.25 s make exactly 0.5 s, whatever real time the test takes. Both values are
    // exact in binary, so the comparison with the back end's clock needs no tolerance.
    o.dt = 0.25f;
    FrameLoop loop;
    std::string error;
    ASSERT_TRUE(loop.Start(std::move(o), error)) << error;
    ASSERT_NE(nullptr, dynamic_cast<HeadlessBackend*>(loop.backend()));
    EXPECT_FALSE(loop.backend()->realTime());
    loop.Step();
    loop.Step();
    EXPECT_DOUBLE_EQ(0.5, loop.backend()->NowSeconds());
    EXPECT_FLOAT_EQ(0.5f, Engine::Get().time());
    const std::string path = (tempDir() / "shot.png").string();
    // A headless run draws nothing, so the request has to fail, log one error that mentions
    // "--offscreen" and leave no file at the path.
    EXPECT_FALSE(loop.Screenshot(path));
    EXPECT_EQ(1, Log::Count(LogLevel::Error, "--offscreen"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

class AppTest : public test::EngineTest {
protected:
    // Puts the program name first, as in a real command line, and adds the asset folder and a
    // temporary data folder, so that what a run saves stays within the test's own directory.
    std::vector<std::string> Args(std::vector<std::string> args) {
        args.insert(args.begin(), "dressup");
        args.insert(args.end(), {"--assets", DRESSUP_ASSETS_DIR, "--data-dir", tempDir().string()});
        return args;
    }
    // The pointers lead into the strings of `args`, which must stay alive and unchanged while the
    // result is in use. The closing null follows the C convention for argv and is not part of the
    // count the tests pass.
    static std::vector<char*> Argv(std::vector<std::string>& args) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return argv;
    }
};

TEST_F(AppTest, StartStepFinishRunsTheAskedFrames) {
    auto args = Args({"--headless", "--frames", "2"});
    auto argv = Argv(args);
    // Starts at a value none of the tests expect, so the check for 0 shows that StartApp really
    // wrote the status.
    int code = -1;
    auto session = StartApp(static_cast<int>(args.size()), argv.data(), code);
    ASSERT_NE(nullptr, session);
    EXPECT_EQ(0, code);
    EXPECT_TRUE(StepApp(*session));
    EXPECT_TRUE(StepApp(*session));
    EXPECT_FALSE(StepApp(*session));
    EXPECT_EQ(2, Engine::Get().frameCount());
    EXPECT_EQ(0, FinishApp(std::move(session)));
}

// A null session does not by itself mean failure: the help text also ends the run at once, but
// with status 0, while bad arguments and a missing scene or script give 2. The caller has to read
// the status to tell them apart.
TEST_F(AppTest, RunsThatEndAtOnceGiveNoSessionAndTheirStatus) {
    const struct {
        std::vector<std::string> args;
        int code;
    } cases[] = {
        {{"--help"}, 0},
        {{"--frobnicate"}, 2},
        {{"--headless", "--frames", "x"}, 2},
        {{"--headless", "--scene", "NoSuchScene"}, 2},
        {{"--headless", "--script", "/nonexistent/play.script"}, 2},
    };
    for (const auto& c : cases) {
        auto args = Args(c.args);
        auto argv = Argv(args);
        int code = -1;
        EXPECT_EQ(nullptr, StartApp(static_cast<int>(args.size()), argv.data(), code)) << c.args[0];
        EXPECT_EQ(c.code, code) << c.args.back();
    }
}

TEST_F(AppTest, AHeadlessRunThatLostAnOutfitOrColouringSaveExitsWith3) {
    // A plain file where the outfits' folder belongs: no outfit can be saved.
    std::ofstream(tempDir() / "Characters") << "x";
    const CharacterSavedParams outfit;
    // Returns whether the outfit was written. The data folder is looked up on each call, not once
    // when the lambda is made.
    auto save = [&](const char* where) { return JsonData::Save(Files::Combine(DataFolder::Path(), where), outfit); };
    const struct {
        const char* what;
        bool lostBefore;
        bool lostDuring;
        int code;
    } cases[] = {
        {"every save written", false, false, 0},
        {"an outfit lost during the run", false, true, 3},
        {"a save lost before the run began", true, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // This save fails before StartApp is called, so it must not count against the run that
        // follows, which still exits with 0.
        if (c.lostBefore) {
            EXPECT_FALSE(save("Characters/Character1"));
        }
        auto args = Args({"--headless", "--frames", "1"});
        auto argv = Argv(args);
        int code = -1;
        auto session = StartApp(static_cast<int>(args.size()), argv.data(), code);
        ASSERT_NE(nullptr, session);
        // In the second case the path lies under the blocked "Characters" name, so the save
        // returns false, as expected, and the exit status is 3. The other two cases write to a
        // different folder, where the save succeeds and the status is 0.
        EXPECT_EQ(save(c.lostDuring ? "Characters/Character1" : "Game_Character1/Body/Body_1"), !c.lostDuring);
        EXPECT_EQ(c.code, FinishApp(std::move(session)));
    }
}

TEST_F(AppTest, TheLogFileIsLeftAloneOnceTheRunHasEnded) {
    const std::string file = (tempDir() / "run.log").string();
    auto args = Args({"--headless", "--frames", "1", "--log", file});
    auto argv = Argv(args);
    EXPECT_EQ(0, RunApp(static_cast<int>(args.size()), argv.data()));
    // Logged after RunApp has returned, when the run should have let go of its log file; the text
    // read back must not contain this line.
    Log::Info("after the run");
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(std::string::npos, text.str().find("after the run"));
}

}  // namespace
}  // namespace dressup
