/*
 * Runs Animator through engine frames and checks what comes out: the current state, the
 * parameters, and the values that clips write to transforms, tints and active flags. A test parses
 * a controller from inline JSON with MakeAnimator, sets parameters, advances with Step and looks
 * at the result. Within a frame the state's clock advances, the clip is applied at that time and
 * transitions are checked last, so a state entered by a transition starts at time 0 and moves on
 * in the next frame. The closing tests cover parse errors and loading a controller as a resource.
 */
#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/render/RenderFixture.h"

namespace dressup::test {
namespace {

// A caption's pulse: "Trigger" plays it once, then it goes back to Idle.
constexpr const char* kPulse = R"({
  "parameters": [{"name": "Trigger", "type": "trigger"}],
  "defaultState": "Idle",
  "states": [{"name": "Idle"}, {"name": "Pulse", "clip": "Pulse"}],
  "transitions": [
    {"from": "Idle", "to": "Pulse", "conditions": [{"parameter": "Trigger"}]},
    {"from": "Pulse", "to": "Idle", "exitTime": 1}],
  "clips": {"Pulse": {"length": 1, "curves": [
    {"path": "", "property": "localScale", "keys": [[0, [1, 1]], [0.5, [2, 3]], [1, [1, 1]]]}]}}
})";

// RenderTest's SetUp points the asset folder at the render fixtures, which the Resources test at
// the end depends on.
class AnimatorTest : public RenderTest {
protected:
    // The animator gets only a raw pointer, so the controller is stored in the fixture first. A
    // failed parse is reported with EXPECT_NE because gtest's ASSERT macros cannot be used in a
    // function that returns a value; the test then goes on with a null controller.
    Animator& MakeAnimator(const char* json, const std::string& name = "Animated") {
        controllers_.push_back(ParseAnimatorController(json, name));
        EXPECT_NE(controllers_.back(), nullptr);
        SceneObject& o = engine().CreateObject(name);
        Animator& a = o.AddComponent<Animator>();
        a.controller = controllers_.back().get();
        return a;
    }
    // One frame. The default of 0.25 s is exact in binary, so summed frames land exactly on keys
    // and exit times such as 0.5 and 1.
    void Step(float dt = 0.25f) { Run(1, dt); }

private:
    // Keeps the controllers alive for the whole test. Growing the vector moves the unique_ptrs but
    // not the controllers, so pointers handed to earlier animators stay valid.
    std::vector<std::unique_ptr<AnimatorController>> controllers_;
};

TEST_F(AnimatorTest, TriggerPlaysTheClipOnceThenExitTimeReturns) {
    Animator& a = MakeAnimator(kPulse);
    Transform& t = a.transform();
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    a.SetTrigger("Trigger");
    // Frame by frame at 0.25 s: enters Pulse (time 0), then the keys' linear values, then the
    // last key is applied before the exit time takes it back to Idle.
    struct Expect { const char* state; float sx, sy; } frames[] = {
        {"Pulse", 1, 1}, {"Pulse", 1.5f, 2}, {"Pulse", 2, 3}, {"Pulse", 1.5f, 2}, {"Idle", 1, 1}, {"Idle", 1, 1},
    };
    // Six frames for a clip of 1 s: one to enter, three at 0.25, 0.5 and 0.75 s, one that reaches
    // 1 s and leaves, and one more to show that Idle does not start the pulse again. At 0.25 s the
    // scale is halfway between (1, 1) and (2, 3), which is (1.5, 2).
    for (const Expect& e : frames) {
        Step();
        SCOPED_TRACE(std::to_string(a.stateTime()));
        EXPECT_EQ(a.GetCurrentStateName(), e.state);
        EXPECT_NEAR(t.localScale().x, e.sx, 1e-5);
        EXPECT_NEAR(t.localScale().y, e.sy, 1e-5);
        EXPECT_FLOAT_EQ(t.localScale().z, 1);  // [x, y] keys leave z alone
    }
    EXPECT_TRUE(a.IsInState("Idle"));
    EXPECT_FALSE(a.GetBool("Trigger"));  // used up by the transition
}

// Both calls come before a frame has run, so the Idle to Pulse condition must find nothing pending
// when it is checked.
TEST_F(AnimatorTest, ResetTriggerCancelsAPendingTrigger) {
    Animator& a = MakeAnimator(kPulse);
    a.SetTrigger("Trigger");
    a.ResetTrigger("Trigger");
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
}

// The "*" transition matches whatever state is current, Up included, and its condition stays true
// while "show" is set. Only canTransitionToSelf being false keeps it from firing again.
TEST_F(AnimatorTest, BoolRaisesAndLowersAndAnyStateRespectsSelfTransitions) {
    Animator& a = MakeAnimator(R"({
      "parameters": [{"name": "show", "type": "bool"}],
      "defaultState": "Down",
      "states": [{"name": "Down", "clip": "Down"}, {"name": "Up", "clip": "Up"}],
      "transitions": [
        {"from": "*", "to": "Up", "conditions": [{"parameter": "show", "mode": "if"}], "canTransitionToSelf": false},
        {"from": "Up", "to": "Down", "conditions": [{"parameter": "show", "mode": "ifNot"}]}],
      "clips": {
        "Down": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0]]]}]},
        "Up": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0]], [1, [0, 1]]]}]}}
    })");
    // Start values that show what the clip writes: x must go from 5 to 0, while z must keep its 7
    // because the key has just two numbers.
    a.transform().SetLocalPosition({5, 0, 7});
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Down");
    EXPECT_EQ(a.transform().localPosition(), (Vector3{0, 0, 7}));
    a.SetBool("show", true);
    EXPECT_TRUE(a.GetBool("show"));
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Up");
    // Up was entered at time 0, so two more frames bring it to 0.5 s and y to 0.5. A restart in
    // each frame would hold y at 0.
    Step();
    Step();
    // Still in Up, two frames in: the "*" transition did not restart it.
    EXPECT_NEAR(a.transform().localPosition().y, 0.5f, 1e-5);
    a.SetBool("show", false);
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Down");
}

// No defaultState is given, so the first listed state, Spin, is the starting one. The two
// thresholds leave a gap from 0.1 to 0.5 in which neither transition fires.
TEST_F(AnimatorTest, FloatConditionsAndSpeedParameterDriveTheSpin) {
    Animator& a = MakeAnimator(R"({
      "parameters": [{"name": "speed", "type": "float", "default": 1}],
      "states": [{"name": "Spin", "clip": "Turn", "speedParameter": "speed"}, {"name": "Stopped"}],
      "transitions": [
        {"from": "Spin", "to": "Stopped", "conditions": [{"parameter": "speed", "mode": "less", "threshold": 0.1}]},
        {"from": "Stopped", "to": "Spin", "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.5}]}],
      "clips": {"Turn": {"length": 1, "loop": true,
                 "curves": [{"property": "localRotation", "keys": [[0, 0], [1, 360]]}]}}
    })");
    // The declared default can be read before the first frame.
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 1);
    a.SetFloat("speed", 2);
    // The parameter multiplies the clock: 0.125 s x 2 = 0.25 s, a quarter of the 360 degree turn.
    // The starting state's clock already runs in its first frame, unlike that of a state entered
    // by a transition.
    Step(0.125f);  // 0.25 s of clip
    EXPECT_NEAR(a.transform().localEulerAngles().z, 90, 1e-3);
    a.SetFloat("speed", 0.05f);
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Stopped");
    a.SetFloat("speed", 0.3f);  // between the thresholds: stays stopped
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Stopped");
    a.SetFloat("speed", 0.6f);
    Step();
    EXPECT_EQ(a.GetCurrentStateName(), "Spin");
}

// exitTime is a fraction of the clip's length, not seconds: 0.5 of 2 s is 1 s, reached in the
// fourth frame. The clip serves here for its length; its alpha values are not checked.
TEST_F(AnimatorTest, ExitTimeFiresWhenTheFractionIsReachedNotBefore) {
    Animator& a = MakeAnimator(R"({
      "states": [{"name": "First", "clip": "Two"}, {"name": "Second"}],
      "transitions": [{"from": "First", "to": "Second", "exitTime": 0.5}],
      "clips": {"Two": {"length": 2, "curves": [{"property": "alpha", "keys": [[0, 0], [2, 1]]}]}}
    })");
    for (int i = 0; i < 3; ++i) {
        Step();  // 0.75 s of 2 s: below half
        EXPECT_EQ(a.GetCurrentStateName(), "First");
    }
    Step();  // 1.0 s: half
    EXPECT_EQ(a.GetCurrentStateName(), "Second");
}

// After 1.25 s the looping clip is back at 0.25 s, so x is 0.25 x 4 = 1, while the one-shot stays
// at its end value of 4.
TEST_F(AnimatorTest, LoopingClipsWrapAndOneShotsHoldTheirLastKey) {
    const char* json = R"({
      "states": [{"name": "Loop", "clip": "L"}, {"name": "Once", "clip": "O"}],
      "clips": {
        "L": {"length": 1, "loop": true, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]}]},
        "O": {"length": 1, "curves": [{"property": "localPosition", "keys": [[0, [0, 0, 0]], [1, [4, 0, 0]]]}]}}
    })";
    Animator& loop = MakeAnimator(json, "Looping");
    Animator& once = MakeAnimator(json, "Once");
    ASSERT_TRUE(once.Play("Once"));
    // An unknown state name is refused and leaves the current state alone: the final x of 4 can
    // only come from "Once", since "Loop" would give 1.
    EXPECT_FALSE(once.Play("Missing"));
    for (int i = 0; i < 5; ++i) Step();  // 1.25 s
    EXPECT_NEAR(loop.transform().localPosition().x, 1, 1e-4);
    EXPECT_NEAR(once.transform().localPosition().x, 4, 1e-4);
}

// Curves reach other objects by a path below the animator, here one and two levels down. The path
// that matches no child must not stop the other curves from playing.
TEST_F(AnimatorTest, ChildFlagsAndTintsFollowTheirCurves) {
    Animator& a = MakeAnimator(R"({
      "states": [{"name": "Blink", "clip": "Blink"}],
      "clips": {"Blink": {"length": 1, "curves": [
        {"path": "Glow", "property": "active", "keys": [[0, 1], [0.5, 0]]},
        {"path": "Body/Face", "property": "color", "keys": [[0, [1, 1, 1, 1]], [1, [0, 0, 1, 0]]]},
        {"path": "Missing", "property": "active", "keys": [[0, 0]]}]}}
    })");
    SceneObject& glow = engine().CreateObject("Glow", &a.transform());
    SceneObject& body = engine().CreateObject("Body", &a.transform());
    SpriteRenderer& face = MakeRenderer("Face", "Default", 0, &body.transform());
    // Off at the start, so that the first key, 1, has a visible effect.
    glow.SetActive(false);
    a.sceneObject().SetActive(false);
    a.sceneObject().SetActive(true);  // binds again with the children in place

    // The tint runs from (1, 1, 1, 1) to (0, 0, 1, 0) over 1 s, so after a quarter red and alpha
    // have dropped to 0.75.
    Step();  // 0.25 s
    EXPECT_TRUE(glow.activeSelf());
    EXPECT_NEAR(face.color.r, 0.75f, 1e-5);
    EXPECT_NEAR(face.color.a, 0.75f, 1e-5);
    Step();  // 0.5 s: the flag switches at its key, not in between
    EXPECT_FALSE(glow.activeSelf());
    EXPECT_NEAR(face.color.b, 1, 1e-5);
    EXPECT_NEAR(face.color.g, 0.5f, 1e-5);
}

TEST_F(AnimatorTest, SpeedAndTimeScaleSlowTheClock) {
    Animator& a = MakeAnimator(kPulse);
    a.SetTrigger("Trigger");
    Step();  // enters Pulse
    a.speed = 0.5f;
    Step();  // 0.125 s of clip
    EXPECT_NEAR(a.stateTime(), 0.125f, 1e-6);
    Time::SetTimeScale(0);
    Step();
    EXPECT_NEAR(a.stateTime(), 0.125f, 1e-6);
    // The scale is set through a static call, not on this animator, so it is put back at the end.
    Time::SetTimeScale(1);
}

TEST_F(AnimatorTest, ReactivationStartsOverFromTheDefaultState) {
    Animator& a = MakeAnimator(kPulse);
    a.SetTrigger("Trigger");
    Step();
    ASSERT_EQ(a.GetCurrentStateName(), "Pulse");
    a.sceneObject().SetActive(false);
    a.sceneObject().SetActive(true);
    // No Step in between: the reset happens on reactivation itself, not in the next frame.
    EXPECT_EQ(a.GetCurrentStateName(), "Idle");
    EXPECT_FALSE(a.GetBool("Trigger"));
}

// Parameters are kept by the animator even when no controller declares them, and a frame without a
// controller leaves them as they were.
TEST_F(AnimatorTest, WithoutAControllerParametersStillReadBack) {
    SceneObject& o = engine().CreateObject("Plain");
    Animator& a = o.AddComponent<Animator>();
    a.SetBool("press", true);
    a.SetFloat("speed", 3);
    Step();
    EXPECT_TRUE(a.GetBool("press"));
    EXPECT_FLOAT_EQ(a.GetFloat("speed"), 3);
    EXPECT_EQ(a.GetCurrentStateName(), "");
    EXPECT_FALSE(a.IsInState("Idle"));
}

TEST_F(AnimatorTest, BadEntriesAreReportedAndSkipped) {
    // `loads` separates the two outcomes: with no usable state or no JSON object the parser
    // returns null, while a bad transition, clip reference or curve is reported and the controller
    // still comes back.
    struct Case { const char* json; const char* message; bool loads; } cases[] = {
        {R"({"states": []})", "there is no state", false},
        {R"(not json)", "not a JSON object", false},
        {R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "Nowhere", "exitTime": 1}]})",
         "names a missing state", true},
        {R"({"states": [{"name": "A", "clip": "Nope"}]})", "no clip named", true},
        {R"({"states": [{"name": "A", "clip": "C"}], "clips": {"C": {"curves": [{"property": "size", "keys": [[0, 1]]}]}}})",
         "unknown property", true},
        {R"({"states": [{"name": "A"}, {"name": "B"}], "transitions": [{"from": "A", "to": "B"}]})",
         "neither conditions nor an exit time", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        // Errors of the previous case would otherwise be counted again, and the checks below
        // expect exactly one.
        Log::ClearHistory();
        auto ctrl = ParseAnimatorController(c.json, "bad.anim.json");
        EXPECT_EQ(ctrl != nullptr, c.loads);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.message), 1);
        // The name given to the parser must appear in the report, so that an error can be traced
        // to its controller.
        EXPECT_EQ(Log::Count(LogLevel::Error, "bad.anim.json"), 1);
    }
}

TEST_F(AnimatorTest, ControllersLoadFromResources) {
    const auto* c = Resources::Load<AnimatorController>("Anim/Finger");
    ASSERT_NE(c, nullptr);
    // FindState gives an index, so 0 is a valid hit.
    EXPECT_GE(c->FindState("Idle"), 0);
    EXPECT_GE(c->FindState("Click"), 0);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

}  // namespace
}  // namespace dressup::test
