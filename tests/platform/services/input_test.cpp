/*
 * Drives a simulated pointer and keyboard through InputBackend and checks what Input reports frame
 * by frame. A test sets device state, calls Run to advance the engine and then reads the result,
 * because a change becomes visible when a frame samples it. The cases tell a held button from a
 * press and release set between two frames, and both from a Tap, which fits into a single frame. A
 * parsed PlayScript is also run against the same pointer state.
 */
#include <gtest/gtest.h>

#include "platform/backend/headless/PlayScript.h"
#include "platform/services/Input.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class InputTest : public EngineTest {
protected:
    // The base set-up goes first: Install hooks sampling into the current engine, so that engine
    // has to exist.
    void SetUp() override {
        EngineTest::SetUp();
        InputBackend::Install();
    }
    // State of button 0 as seen in one frame. The flags are not exclusive: a tap gives down and up
    // together, with held false.
    struct Edges { bool down, held, up; };
    Edges Now() { return {Input::GetMouseButtonDown(0), Input::GetMouseButton(0), Input::GetMouseButtonUp(0)}; }
};

// A fresh engine often sits at the old one's address; input must be sampled in it all the same.
TEST_F(InputTest, SamplingIsInstalledAgainInEveryFreshEngine) {
    for (int round = 0; round < 3; ++round) {
        Engine::Reset();
        InputBackend::Install();
        InputBackend::SetPointerPosition({10, 20});
        InputBackend::SetPointerDown(true);
        Run(1);
        EXPECT_TRUE(Input::GetMouseButtonDown(0)) << "round " << round;
        EXPECT_EQ(Input::mousePosition().y, 20);
        InputBackend::SetPointerDown(false);
        Run(1);
    }
}

TEST_F(InputTest, PressHoldReleaseGiveOneEdgeEach) {
    InputBackend::SetPointerDown(true);
    Run(1);
    Edges e = Now();
    EXPECT_TRUE(e.down && e.held && !e.up);
    Run(1);
    e = Now();
    EXPECT_TRUE(!e.down && e.held && !e.up);
    InputBackend::SetPointerDown(false);
    Run(1);
    e = Now();
    EXPECT_TRUE(!e.down && !e.held && e.up);
    Run(1);
    e = Now();
    EXPECT_TRUE(!e.down && !e.held && !e.up);
}

TEST_F(InputTest, AClickBetweenTwoFramesIsNotLost) {
    // Both changes arrive before a frame samples them. The press is reported in the first frame
    // and the release is kept back for the second.
    InputBackend::SetPointerDown(true);
    InputBackend::SetPointerDown(false);
    Run(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Run(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
}

TEST_F(InputTest, ATapShorterThanAFrameIsDownAndUpInTheSameFrame) {
    InputBackend::SetPointerPosition({30, 40});
    InputBackend::Tap();
    Run(1);
    Edges e = Now();
    EXPECT_TRUE(e.down && !e.held && e.up);
    EXPECT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{30, 40}));
    Run(1);
    e = Now();
    EXPECT_TRUE(!e.down && !e.held && !e.up);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ATapAskedWhileHeldComesAfterTheRelease) {
    InputBackend::SetPointerDown(true);
    Run(1);
    // The tap waits its turn: this frame stays held, the next reports the release, and the one
    // after carries the tap's down and up together.
    InputBackend::Tap();
    Run(1);
    EXPECT_TRUE(Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) << "still held: no tap yet";
    InputBackend::SetPointerDown(false);
    Run(1);
    Edges e = Now();
    EXPECT_TRUE(!e.down && !e.held && e.up) << "the release first";
    Run(1);
    e = Now();
    EXPECT_TRUE(e.down && !e.held && e.up) << "then the tap";
}

TEST_F(InputTest, PlayScriptTapPressesAndReleasesOnTheObjectWithinOneFrame) {
    engine().CreateObject("Button").transform().SetPosition({120, 80, 0});  // no camera: screen = world
    PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("tap Button\nwait 1\n", error)) << error;
    std::vector<Edges> frames;
    // BeforeFrame goes before each Run and returns false once the script is done. The tap line and
    // the one-frame wait take one frame each, hence two frames in total.
    while (script.BeforeFrame()) {
        Run(1);
        frames.push_back(Now());
        if (frames.size() == 1) {
            EXPECT_EQ(Input::mousePosition(), (Vector3{120, 80, 0}));
        }
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(frames[0].down && !frames[0].held && frames[0].up);
    EXPECT_TRUE(!frames[1].down && !frames[1].held && !frames[1].up);
    EXPECT_EQ(script.result(), 0);
    EXPECT_FALSE(script.Parse("tap\n", error));
    EXPECT_NE(error.find("line 1: tap takes one object name"), std::string::npos) << error;
}

TEST_F(InputTest, KeyDownLastsOneFrameAndNamesMapToKeys) {
    InputBackend::SetKeyDown(KeyCodeFromName("q"), true);
    Run(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
    Run(1);
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Q));
    EXPECT_TRUE(Input::GetKey(KeyCode::Q));
    EXPECT_EQ(KeyCodeFromName("F11"), KeyCode::F11);
    EXPECT_EQ(KeyCodeFromName("7"), KeyCode::Alpha7);
    EXPECT_EQ(KeyCodeFromName("Escape"), KeyCode::Escape);
    // A name without a key gives None.
    EXPECT_EQ(KeyCodeFromName("F13"), KeyCode::None);
}

}  // namespace
