// Loading scenes by name, directly and in the background, when the file is broken or missing,
// and the background load that tests hold and step.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

namespace dressup::test {
namespace {

// Each test starts with Home live and Away ready to load, so a failed switch shows as HomeThing
// still being there.
class SceneLoadingTest : public EngineTest {
protected:
    // The order matters: the assets folder is set before WriteScene reads the build list, and both
    // scenes are listed before Home is started. If the start fails, the ASSERT keeps the test body
    // from running.
    void SetUp() override {
        EngineTest::SetUp();
        RegisterSceneResources();
        assets = (tempDir() / "assets").string();
        Files::CreateFolder(Files::Combine(assets, "scenes"));
        Resources::SetAssetsFolder(assets);
        SceneManager::Install();
        WriteScene("Home", R"({"objects": [{"name": "HomeThing"}]})");
        WriteScene("Away", R"({"objects": [{"name": "AwayThing"}]})");
        ASSERT_TRUE(SceneManager::StartFirstScene("Home"));
    }
    // Writing over an existing name is allowed, so one scene can be given several contents in
    // turn. The list is read again each time to take in new names.
    void WriteScene(const std::string& name, const std::string& text) {
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(assets, "scenes/" + name + ".json"), text));
        SceneManager::ReadBuildList();
    }
    std::string assets;
};

TEST_F(SceneLoadingTest, ABrokenSceneNeverReplacesTheCurrentOne) {
    struct Case {
        const char* label;
        const char* text;  // nullptr: listed, but the file is gone
        const char* error;
    };
    // The column in the second case is that of the brace found where a value belongs: in the
    // second line, two spaces, {, "name", a colon and a space fill columns 1 to 11, so } is at 12.
    const Case cases[] = {
        {"missing", nullptr, "Scene Bad: the file could not be read ("},
        {"not JSON", "{\"objects\": [\n  {\"name\": }]}", "Scene Bad: the file is not valid JSON (line 2, column 12"},
        {"not a scene", "[1, 2]", "Scene Bad: expected {\"objects\": [...]}, found [1, 2]"},
    };
    for (bool background : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.label) + (background ? " in the background" : " directly"));
            Log::ClearHistory();
            // A missing scene is written first and then deleted. That puts its name in the build
            // list, so the load fails on reading the file and not on an unknown name.
            WriteScene("Bad", c.text ? c.text : "{}");
            if (!c.text) std::filesystem::remove(Files::Combine(assets, "scenes/Bad.json"));
            // The counter keeps running through the six loads of this test, so each one is checked
            // as a step of one.
            const int failedBefore = SceneManager::failedLoads();
            std::shared_ptr<AsyncOperation> op;
            if (background) op = SceneManager::LoadSceneAsync("Bad");
            else SceneManager::LoadScene("Bad");
            // Five frames cover both ways: a direct load is carried out at the end of the current
            // frame, and a background load takes four frames when nothing holds it.
            Run(5);
            EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
            EXPECT_NE(engine().FindObject("HomeThing"), nullptr);
            EXPECT_EQ(Log::Count(LogLevel::Error, c.error), 1);
            EXPECT_EQ(Log::Count(LogLevel::Error, "the current scene stays"), 1);
            // Each fragment is found once and there is one error in all, so the cause and the note
            // that the scene stays are in the same line.
            EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
            EXPECT_EQ(SceneManager::failedLoads(), failedBefore + 1);
            if (op) {
                // A failed load must also end as done, or code that waits for isDone() would wait
                // forever. failed() tells the two endings apart.
                EXPECT_TRUE(op->isDone());
                EXPECT_TRUE(op->failed());
            }
        }
    }
}

TEST_F(SceneLoadingTest, TheFirstSceneThatIsNotJsonSaysWhereAndFails) {
    WriteScene("Broken", "{\"objects\": [}");
    EXPECT_FALSE(SceneManager::StartFirstScene("Broken"));
    // Column 14 is the closing brace: {, "objects", a colon, a space and [ take columns 1 to 13.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Scene Broken: the file is not valid JSON (line 1, column 14"), 1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
}

TEST_F(SceneLoadingTest, ALoadAskedInTheFrameOfABackgroundSwitchIsCarriedOut) {
    WriteScene("Third", R"({"objects": [{"name": "ThirdThing"}]})");
    auto op = SceneManager::LoadSceneAsync("Away");
    op->allowSceneActivation = false;
    // Three frames bring the load to 0.9 and the fourth shows it waiting there. The ASSERT on
    // progress makes sure the switch is really pending when the second request comes.
    Run(4);
    ASSERT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    // Now two changes are due in one frame. The background load must finish without failing, and
    // the direct request must not be lost: Third is what remains, and nothing of Away is left.
    SceneManager::LoadScene("Third");
    Run(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Third");
    EXPECT_NE(engine().FindObject("ThirdThing"), nullptr);
    EXPECT_EQ(engine().FindObject("AwayThing"), nullptr);
}

TEST_F(SceneLoadingTest, ABackgroundLoadReadsAndParsesInStagesBeforeItSwitches) {
    auto op = SceneManager::LoadSceneAsync("Away");
    std::vector<float> seen;
    for (int i = 0; i < 4; ++i) {
        Run(1);
        seen.push_back(op->progress());
    }
    // One stage a frame, with the switch in the fourth. The vectors are compared exactly, so each
    // stage must report these very values and not a rounded sum.
    EXPECT_EQ(seen, (std::vector<float>{0.3f, 0.6f, 0.9f, 1.0f}));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Away");
}

// The web page fetches a scene's files while the map shows: a load pressed before they are all
// there waits at 0 without touching the missing file, then goes on as usual.
TEST_F(SceneLoadingTest, ABackgroundLoadWaitsUntilItsSceneIsReady) {
    std::vector<std::string> asked;
    bool ready = false;
    SceneManager::SetReadyCheck([&](const std::string& scene) {
        asked.push_back(scene);
        return ready;
    });
    std::filesystem::remove(std::filesystem::path(assets) / "scenes/Away.json");  // not arrived yet
    auto op = SceneManager::LoadSceneAsync("Away");
    Run(5);
    EXPECT_FLOAT_EQ(op->progress(), 0.0f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");
    // The check is made once a frame, with the name of the scene that waits.
    EXPECT_EQ(asked, std::vector<std::string>(5, "Away"));

    WriteScene("Away", R"({"objects": [{"name": "AwayThing"}]})");
    ready = true;
    // The sixth question is answered yes, and the first stage runs in that same frame. Becoming
    // ready therefore costs no extra frame, and the usual four are enough.
    Run(4);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(op->failed());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Away");
    EXPECT_EQ(asked.size(), 6u);  // asked until ready, never after the file was read
}

// What a loading screen's test needs: a load held at a chosen progress, and the switch when it
// allows activation.
TEST_F(SceneLoadingTest, TestsCanHoldABackgroundLoadAndStepIt) {
    // From here on frames no longer move the load forward; only SetProgressForTests does. The
    // switch itself still belongs to the frame loop.
    SceneManager::HoldBackgroundLoadsForTests(true);
    auto op = SceneManager::LoadSceneAsync("Away");
    op->allowSceneActivation = false;
    ASSERT_EQ(SceneManager::BackgroundLoads().size(), 1u);
    EXPECT_EQ(SceneManager::BackgroundLoads()[0], op);

    // Ten frames would be more than enough for a normal load to reach 0.9, so staying at 0.5 shows
    // that the hold works.
    op->SetProgressForTests(0.5f);
    Run(10);
    EXPECT_FLOAT_EQ(op->progress(), 0.5f);
    EXPECT_FALSE(op->isDone());

    op->SetProgressForTests(2.0f);  // a real load reports at most 0.9 before the switch
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Run(3);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Home");

    // Permission alone does not switch. The next frame does it, sets progress to 1 and takes the
    // load off the list of background loads.
    op->allowSceneActivation = true;
    Run(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Away");
    EXPECT_TRUE(SceneManager::BackgroundLoads().empty());
}

}  // namespace
}  // namespace dressup::test
