#include <gtest/gtest.h>

#include "platform/services/Input.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class InputTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        InputBackend::Install();
    }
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
    InputBackend::SetPointerDown(true);
    InputBackend::SetPointerDown(false);
    Run(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButtonUp(0));
    Run(1);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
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
    EXPECT_EQ(KeyCodeFromName("F13"), KeyCode::None);
}

}  // namespace
