#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/PlayScript.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/ui/UiTestSupport.h"
#include "support/EngineFixture.h"

namespace dressup::test {
namespace {

class PlayScriptTest : public EngineTest {};

// The log keeps its recent lines only; an expectation must hold for a line that scrolled out.
TEST_F(PlayScriptTest, ExpectLogFindsALineThatAFloodPushedOutOfTheHistory) {
    Log::Info("before the script: Level 1 started");
    PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("wait 1\nexpect-log \"Saved!\"\nexpect-log \"Level 1 started\"\n", error)) << error;
    ASSERT_TRUE(script.BeforeFrame());  // the wait frame
    Log::Info("Outfit Saved! to slot 2");
    for (int i = 0; i < 60000; ++i) Log::Info("flood line " + std::to_string(i));
    ASSERT_FALSE(Log::Contains("Saved!"));  // gone from the history
    Run();
    EXPECT_FALSE(script.BeforeFrame());
    EXPECT_EQ(script.result(), 0);
}

TEST_F(PlayScriptTest, ExpectLogFailsForATextNotLoggedBeforeIt) {
    PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("wait 1\nexpect-log \"pointer down\"\nwait 1\n", error)) << error;
    ASSERT_TRUE(script.BeforeFrame());
    Run();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(script.BeforeFrame());  // the expectation runs before the second wait
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: expected a log line containing \"pointer down\""),
              std::string::npos);
    Log::Info("pointer down at 3, 4");  // too late
    Run();
    EXPECT_FALSE(script.BeforeFrame());
    EXPECT_EQ(script.result(), 1);
}


// A small screen of things a child can and cannot press: an interface on an overlay canvas and,
// through the camera, two colliders.
class PlayScriptReachTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        SceneObject& cam = engine().CreateObject("Main Camera");
        cam.transform().SetPosition({0, 0, -10});
        cam.AddComponent<Camera>().orthographicSize = 3.6f;  // 100 px per unit, (0, 0) at 640, 360
        Canvas& canvas = MakeCanvas("Canvas");
        Transform& root = canvas.transform();
        UIImage& button = MakeImage("Button", root, {100, 60}, {-300, 0});  // at 340, 360
        MakeImage("Label", button.transform(), {40, 20});
        SceneObject& panel = MakeRect("Panel", root, {200, 200}, {-300, 200}).sceneObject();
        MakeImage("Hidden", panel.transform(), {50, 50});
        panel.SetActive(false);
        MakeImage("Far", root, {50, 50}, {1000, 0});  // at 1640, 360
        MakeImage("Behind", root, {50, 50}, {300, 0});
        MakeImage("Modal", root, {300, 300}, {300, 0});  // drawn later, over Behind
        UIImage& strip = MakeImage("Strip", root, {200, 100}, {-400, -250});  // clips what it holds
        strip.sceneObject().AddComponent<ScrollView>();
        MakeImage("Clipped", strip.transform(), {50, 50}, {300, 0});  // at 540, 110: outside the strip
        for (const char* name : {"Slot", "Cover"}) {  // the later-made collider is hit first
            SceneObject& o = engine().CreateObject(name);
            o.transform().SetPosition({0, -2, 0});  // at 640, 160
            o.AddComponent<BoxCollider2D>().size = {1, 1};
        }
        Run(1);
    }

    // Runs a script to its end; its result and what it wrote to stderr.
    int Play(const std::string& text, std::string& err) {
        PlayScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(text, error)) << error;
        testing::internal::CaptureStderr();
        while (script.BeforeFrame()) Run(1);
        err = testing::internal::GetCapturedStderr();
        return script.result();
    }
};

TEST_F(PlayScriptReachTest, PressingAnItemOfAHiddenPanelFailsTheRunAndPassesOnceThePanelShows) {
    const std::string flow = "wait 1\npress Hidden\nrelease\nwait 1\n";
    std::string err;
    EXPECT_EQ(Play(flow, err), 1);
    EXPECT_EQ(err, "script line 2: press \"Hidden\": inactive\n");
    engine().FindObject("Panel", true)->SetActive(true);
    EXPECT_EQ(Play(flow, err), 0) << err;
    EXPECT_EQ(err, "");
}

TEST_F(PlayScriptReachTest, EachReasonAStepCannotReachItsObjectIsNamed) {
    struct Case {
        const char* step;
        const char* error;  // "": reaches it
    };
    const Case cases[] = {
        {"click Nobody", "click \"Nobody\": not found"},
        {"tap Hidden", "tap \"Hidden\": inactive"},
        {"press Far", "press \"Far\": off screen (at 1640, 360, the screen is 1280x720)"},
        {"click Behind", "click \"Behind\": covered by \"Modal\""},
        {"tap Slot", "tap \"Slot\": covered by \"Cover\""},
        {"press Clipped", "press \"Clipped\": not shown there (nothing takes a press at 540, 110)"},
        {"drag Far 3", "drag \"Far\": off screen (at 1640, 360, the screen is 1280x720)"},
        {"drag Behind 3", "drag \"Behind\": covered by \"Modal\""},
        {"drag Hidden 3", "drag \"Hidden\": inactive"},
        // Its own child, its own element or collider, the item a drag carries: not in the way.
        {"click Button", ""},
        {"tap Label", ""},
        {"click Modal", ""},
        {"tap Cover", ""},
        {"drag Slot 3", ""},  // a drop takes every collider under the pointer
        {"press Modal\ndrag Behind 3", ""},  // the carried item does not hide its own drop
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        std::string err;
        const int result = Play(std::string(c.step) + "\nrelease\n", err);
        if (*c.error) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(err, std::string("script line 1: ") + c.error + "\n");
        } else {
            EXPECT_EQ(result, 0);
            EXPECT_EQ(err, "");
        }
    }
}

// A `?` step gives the game the very input of its plain form, and the run goes on passing.
TEST_F(PlayScriptReachTest, MayMissFormsDeliverThePlainInputAndNeverFail) {
    struct Frame {
        Vector3 pointer;
        bool down, held, up;
        bool operator==(const Frame& o) const {
            return pointer == o.pointer && down == o.down && held == o.held && up == o.up;
        }
    };
    auto frames = [&](const std::string& text, int& result) {
        FreshEngine();  // both runs start from the same screen and pointer
        Run(1);
        PlayScript script;
        std::string error;
        EXPECT_TRUE(script.Parse(text, error)) << error;
        std::vector<Frame> out;
        testing::internal::CaptureStderr();
        while (script.BeforeFrame()) {
            Run(1);
            out.push_back({Input::mousePosition(), Input::GetMouseButtonDown(0), Input::GetMouseButton(0),
                           Input::GetMouseButtonUp(0)});
        }
        testing::internal::GetCapturedStderr();
        result = script.result();
        return out;
    };
    const std::pair<const char*, const char*> steps[] = {
        {"press Behind\nrelease", "press? Behind\nrelease"},
        {"click Far", "click? Far"},
        {"tap Slot", "tap? Slot"},
        {"press Button\ndrag Far 4\nrelease", "press Button\ndrag? Far 4\nrelease"},
        {"click Nobody", "click? Nobody"},
    };
    for (const auto& [step, mayMissStep] : steps) {
        SCOPED_TRACE(step);
        const std::string plain = std::string("wait 1\n") + step + "\nwait 1\n";
        const std::string mayMiss = std::string("wait 1\n") + mayMissStep + "\nwait 1\n";
        int plainResult = 0, mayMissResult = 0;
        const auto want = frames(plain, plainResult);
        const auto got = frames(mayMiss, mayMissResult);
        EXPECT_EQ(plainResult, 1);
        EXPECT_EQ(mayMissResult, 0);
        EXPECT_TRUE(got == want) << mayMiss;
    }
}

// A hostile script may hold a line of megabytes: its message quotes the start of it.
TEST_F(PlayScriptTest, ARejectedOrFailingLineIsQuotedShort) {
    const std::string huge(10 * 1024 * 1024, 'x');
    PlayScript script;
    std::string error;
    for (const std::string& text : {"wait 1\njump " + huge + "\n", "wait 1\nwait " + huge + "\n",
                                    "wait 1\n\"" + huge + "\n"}) {
        EXPECT_FALSE(script.Parse(text, error));
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << error.substr(0, 300);
        EXPECT_LE(error.size(), 300u);
    }
    EXPECT_FALSE(script.Parse("wait " + huge, error));
    EXPECT_NE(error.find("(\"wait xxx"), std::string::npos);
    EXPECT_NE(error.find("xxx...\")"), std::string::npos);
    // Cut between letters, never inside one.
    std::string russian;
    while (russian.size() < 400) russian += "\xd0\xb6";  // ж
    EXPECT_FALSE(script.Parse("xy" + russian, error));
    const std::size_t open = error.find("(\"") + 2, close = error.rfind("...\")");
    EXPECT_EQ((close - open) % 2, 0u) << "xy and whole letters";

    ASSERT_TRUE(script.Parse("click " + huge + "\n", error));
    testing::internal::CaptureStderr();
    while (script.BeforeFrame()) Run(1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(script.result(), 1);
    EXPECT_EQ(err.rfind("script line 1: click \"xxx", 0), 0u) << err.substr(0, 300);
    EXPECT_LE(err.size(), 300u);
}

}  // namespace
}  // namespace dressup::test
