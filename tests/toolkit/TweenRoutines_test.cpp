/*
 * Drives the move, rotate, scale, colour and pulse routines on plain scene objects and checks
 * where they end, after how many frames and by which rule. A separate host component runs them, so
 * the object being changed can be destroyed without taking its routine's owner with it. Starting a
 * routine performs its first step at once, so many checks read the object before another frame has
 * run. Steps scale with frame time, which is why the fixture runs a frame before any test body.
 */
#include <gtest/gtest.h>

#include <functional>

#include "draggame/DragTestSupport.h"
#include "platform/ui/UI.h"
#include "toolkit/TweenRoutines.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// Owns the running routines and does nothing else.
class Host : public Component {};

class TweenRoutinesTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        host = &engine().CreateObject("Host").AddComponent<Host>();
        mover = &engine().CreateObject("Mover");
        goal = &engine().CreateObject("Goal");
        Run(1);  // a frame's time has passed: a routine's first step moves by it
    }
    // Frames until the routine ends (the frame that starts it counts as 0); -1 if it runs on.
    int FramesToEnd(RoutineHandle& h, int limit = 600) {
        // The handle is tested before each frame, so a routine that already ended inside
        // StartRoutine gives 0 and one that ends in the next frame gives 1.
        for (int i = 0; i < limit; ++i) {
            if (!h.IsRunning()) return i;
            Run(1);
        }
        // Tells a routine that ended in the very last frame, which gives the limit, from one still
        // running, which gives -1.
        return h.IsRunning() ? -1 : limit;
    }
    Host* host = nullptr;
    SceneObject* mover = nullptr;
    SceneObject* goal = nullptr;
};

// Every moving routine works in the plane and ends within its tolerance, never snapping.
TEST_F(TweenRoutinesTest, MovingRoutinesStepInThePlaneAndEndWithinTheirTolerance) {
    // The factory takes the object to move and its goal, and is called inside the loop, so each
    // routine is made after both positions have been reset.
    struct Case {
        const char* name;
        std::function<Routine(Transform&, Transform&)> make;
        float tolerance;
    };
    // The point case ignores the goal object but aims at the same x and y; its z of 7 must have no
    // effect.
    const std::vector<Case> cases = {
        {"toward a transform", [](Transform& f, Transform& t) { return StaticParams::MoveToCorrectPlace(&f, &t); }, 0.005f},
        {"with a speed", [](Transform& f, Transform& t) { return StaticParams::MoveToCorrectPlace(&f, &t, 3.0f); }, 0.005f},
        {"toward a point", [](Transform& f, Transform&) { return StaticParams::MoveToCorrectPlace(&f, Vector3{4, 2, 7}, 5.0f); }, 0.005f},
        {"bounded steps", [](Transform& f, Transform& t) { return StaticParams::MoveToCorrectPlaceTowards(&f, &t, 2.0f); }, 0.005f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both start and goal lie off the plane, at z -1 and 3, so a z of 0 can only come from the
        // routine itself.
        mover->transform().SetPosition({0, 0, -1});
        goal->transform().SetPosition({4, 2, 3});
        RoutineHandle h = host->StartRoutine(c.make(mover->transform(), goal->transform()));
        EXPECT_EQ(mover->transform().position().z, 0) << "z is 0 after the first step";
        EXPECT_GT(mover->transform().position().x, 0) << "one step at once";
        EXPECT_GT(FramesToEnd(h), 0);
        // Measured in x and y only, since the goal's own z is never reached.
        const float left = Vector2::Distance(Vector2(mover->transform().position()), {4, 2});
        EXPECT_LE(left, c.tolerance);
    }
}

TEST_F(TweenRoutinesTest, AFractionReachingOneLandsInOneStepAndEndsAtTheNextTest) {
    mover->transform().SetPosition({0, 0});
    goal->transform().SetPosition({3, 3});
    // At 60 frames a second a speed of 100 gives a fraction of about 1.67. It has to be held at 1,
    // or the object would overshoot {3, 3}.
    RoutineHandle h = host->StartRoutine(StaticParams::MoveToCorrectPlace(&mover->transform(), &goal->transform(), 100.0f));
    EXPECT_EQ(Vector2(mover->transform().position()), (Vector2{3, 3}));
    EXPECT_EQ(FramesToEnd(h), 1);
}

// Each target equals the value the object already has. The routines step first and test for the
// end afterwards, so they last one frame and not zero.
TEST_F(TweenRoutinesTest, RoutineAtItsTargetStepsOnceAndEndsAtItsFirstTest) {
    mover->transform().SetLocalScale({2, 2, 2});
    SpriteRenderer& sr = mover->AddComponent<SpriteRenderer>();
    sr.color.a = 0.5f;
    struct Case {
        const char* name;
        std::function<Routine()> make;
    };
    const std::vector<Case> cases = {
        {"move", [&] { return StaticParams::MoveToCorrectPlace(&mover->transform(), &mover->transform()); }},
        {"rotate", [&] { return StaticParams::Rotate(&mover->transform(), Quaternion::Identity(), 1.0f); }},
        {"scale", [&] { return StaticParams::Scale(&mover->transform(), Vector3{2, 2, 2}); }},
        {"alpha", [&] { return StaticParams::LerpColor(mover, 0.5f, 1.0f); }},
        {"colour", [&] { return StaticParams::LerpColor(mover, Color{1, 1, 1, 0.5f}, 1.0f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RoutineHandle h = host->StartRoutine(c.make());
        EXPECT_EQ(FramesToEnd(h), 1);
    }
}

TEST_F(TweenRoutinesTest, RotationEndsWhenTheRotationsAreEqualByTheEnginesRule) {
    mover->transform().SetRotation(Quaternion::Euler(0, 0, 0));
    goal->transform().SetRotation(Quaternion::Euler(0, 0, 90));
    // Each step covers a fraction of the angle left, so the rotation only nears its goal and must
    // end by approximate equality.
    RoutineHandle h = host->StartRoutine(StaticParams::Rotate(&mover->transform(), &goal->transform(), 6.0f));
    EXPECT_GT(FramesToEnd(h), 1);
    EXPECT_TRUE(Quaternion::Approximately(mover->transform().rotation(), goal->transform().rotation()));
    // Starts from the 90 degrees reached above and turns 110 more. The angle check allows half a
    // degree because the end is again approximate.
    RoutineHandle byAngles = host->StartRoutine(StaticParams::Rotate(&mover->transform(), Vector3{0, 0, 200}, 6.0f));
    EXPECT_GT(FramesToEnd(byAngles), 1);
    EXPECT_NEAR(mover->transform().eulerAngles().z, 200, 0.5f);
}

TEST_F(TweenRoutinesTest, ScaleTowardATransformNeverEndsAndTowardAValueEndsWhenXIsReached) {
    goal->transform().SetLocalScale({3, 3, 3});
    RoutineHandle follow = host->StartRoutine(StaticParams::Scale(&mover->transform(), &goal->transform()));
    // 1800 frames are 30 seconds; -1 is the expected result here, as this form keeps following its
    // goal.
    EXPECT_EQ(FramesToEnd(follow, 60 * 30), -1);
    // Without the stop this routine would go on writing the same scale as the next one.
    follow.Stop();
    mover->transform().SetLocalScale({1, 1, 1});
    // The y gap, 1 to 5, is four times the x gap, 1 to 2. Only x decides the end, so y is not
    // checked.
    RoutineHandle h = host->StartRoutine(StaticParams::Scale(&mover->transform(), Vector3{2, 5, 1}, 30.0f));
    EXPECT_GT(FramesToEnd(h), 0);
    EXPECT_TRUE(Approximately(mover->transform().localScale().x, 2.0f));
}

TEST_F(TweenRoutinesTest, AlphaFadesLandExactlyAndAWholeNumberTargetIsAnAlpha) {
    SpriteRenderer& a = mover->AddComponent<SpriteRenderer>();
    SceneObject& child = engine().CreateObject("Child", &mover->transform());
    SpriteRenderer& b = child.AddComponent<SpriteRenderer>();
    // Switched off before the fade starts, so the routine has to gather inactive sprites as well.
    child.SetActive(false);
    a.color = {0.2f, 0.3f, 0.4f, 1.0f};
    // From 1 to 0.25 at 3 a second is 0.05 a frame, about 15 frames. The last step is cut to what
    // is left, which lets the checks below demand exact equality.
    RoutineHandle h = host->StartRoutine(StaticParams::LerpColor(mover, 0.25f, 3.0f));
    EXPECT_GT(FramesToEnd(h), 1);
    EXPECT_EQ(a.color.a, 0.25f);
    EXPECT_EQ(b.color.a, 0.25f) << "inactive sprites fade too";
    EXPECT_EQ(a.color.r, 0.2f) << "red, green and blue are kept";
    // A step of 100 / 60 is far more than the 0.05 between 0.25 and 0.3.
    RoutineHandle one = host->StartRoutine(StaticParams::LerpColor(mover, 0.3f, 100.0f));
    EXPECT_EQ(a.color.a, 0.3f) << "a step larger than the rest lands at once";
    EXPECT_EQ(FramesToEnd(one), 1);
    // The plain 1 is an int on purpose: it selects a different overload from 1.0f and must still
    // mean fully opaque.
    RoutineHandle whole = host->StartRoutine(StaticParams::LerpColor(mover, 1, 100.0f));
    EXPECT_EQ(a.color.a, 1.0f);
    EXPECT_EQ(FramesToEnd(whole), 1);
}

TEST_F(TweenRoutinesTest, RoutinesWithoutColoursEndAtOnce) {
    struct Case {
        const char* name;
        std::function<Routine()> make;
        bool logs;
    };
    // The object has no sprite or image in any of these cases. The flag says whether the form
    // reports that as an error or ends without a word.
    const std::vector<Case> cases = {
        {"alpha, no speed", [&] { return StaticParams::LerpColor(mover, 0.0f); }, false},
        {"whole-number alpha", [&] { return StaticParams::LerpColor(mover, 0, 1.0f); }, false},
        {"alpha and speed", [&] { return StaticParams::LerpColor(mover, 0.0f, 1.0f); }, true},
        {"colour", [&] { return StaticParams::LerpColor(mover, Color::Black(), 1.0f); }, true},
        {"interface", [&] { return StaticParams::LerpColorUI(mover, 0.0f, 1.0f); }, true},
    };
    mover->AddComponent<UIText>();  // texts alone do not count for the interface fade
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the count below covers this routine alone.
        Log::ClearHistory();
        RoutineHandle h = host->StartRoutine(c.make());
        // No frame has run, so the routine must have ended within StartRoutine itself.
        EXPECT_FALSE(h.IsRunning());
        EXPECT_EQ(Log::Count(LogLevel::Error, "!!!!!!!!!!!!!!!! No Colors To Lerp"), c.logs ? 1 : 0);
    }
}

TEST_F(TweenRoutinesTest, InterfaceFadeLeavesExcludedImagesBelowTheirLimit) {
    UIImage& plain = engine().CreateObject("Plain", &mover->transform()).AddComponent<UIImage>();
    UIImage& limited = engine().CreateObject("Limited", &mover->transform()).AddComponent<UIImage>();
    UIText& label = engine().CreateObject("Label", &mover->transform()).AddComponent<UIText>();
    // All three start transparent, so each alpha shows how far the fade carried that graphic.
    for (Graphic* g : std::initializer_list<Graphic*>{&plain, &limited, &label}) g->color.a = 0;
    // The limit is matched by object name. At 1 a second every step is 1 / 60: the plain image
    // needs about 60 frames, while the limited one drops out about halfway.
    RoutineHandle h = host->StartRoutine(StaticParams::LerpColorUI(mover, 1.0f, 1.0f, {{"Limited", 0.5f}}));
    EXPECT_GT(FramesToEnd(h), 0);
    EXPECT_EQ(plain.color.a, 1.0f);
    EXPECT_EQ(label.color.a, 1.0f);
    EXPECT_LT(limited.color.a, 0.5f);
    // The step that would reach the limit is not taken, so the image rests within one step below
    // it, between about 0.483 and 0.5.
    EXPECT_GT(limited.color.a, 0.5f - 1.0f / 60.0f - 1e-4f) << "it followed until just below its limit";
}

TEST_F(TweenRoutinesTest, ColourFadeEndsByTheEnginesColourRule) {
    SpriteRenderer& sr = mover->AddComponent<SpriteRenderer>();
    sr.color = Color::White();
    const Color target{0.1f, 0.5f, 0.9f, 0.3f};
    // Each frame covers about 5 / 60 of the remaining difference, so the gap shrinks without
    // closing and the end needs a tolerance.
    RoutineHandle h = host->StartRoutine(StaticParams::LerpColor(mover, target, 5.0f));
    EXPECT_GT(FramesToEnd(h), 1);
    EXPECT_TRUE(Color::Approximately(sr.color, target));
    EXPECT_FALSE(sr.color == target) << "fraction steps do not land exactly";
}

TEST_F(TweenRoutinesTest, PulseGrowsToAFifthMoreAndEndsUniformAtTheStartingX) {
    // Y starts at twice x to show that the pulse writes one value to all axes: the 2 is gone after
    // the first frame and does not come back.
    mover->transform().SetLocalScale({1, 2, 1});
    RoutineHandle h = host->StartRoutine(StaticParams::AnimScale(&mover->transform()));
    float peak = 0;
    for (int i = 0; i < 600 && h.IsRunning(); ++i) {
        Run(1);
        peak = std::max(peak, mover->transform().localScale().x);
        EXPECT_EQ(mover->transform().localScale().y, mover->transform().localScale().x);
    }
    EXPECT_FALSE(h.IsRunning());
    // Exact equality with 1 * 1.2 means growth is held at the peak and does not run past it.
    EXPECT_EQ(peak, 1.2f);
    EXPECT_EQ(mover->transform().localScale(), (Vector3{1, 1, 1}));
}

TEST_F(TweenRoutinesTest, MoveBackSendsAnItemHomeAndMarksItBusyMeanwhile) {
    DragGame_Child& item = MakeItem("Item", {0, 0}, 7);
    item.placed = true;
    // Moved away after MakeItem, so that its home stays behind at {0, 0}, about 4.2 units off.
    item.transform().SetPosition({3, 3});
    RoutineHandle h = host->StartRoutine(StaticParams::MoveBack(&item.transform()));
    // Both flags change in the routine's first step, before any frame has run.
    EXPECT_FALSE(item.placed);
    EXPECT_TRUE(item.busyBack);
    EXPECT_GT(FramesToEnd(h), 1);
    EXPECT_FALSE(item.busyBack);
    // Home counts as reached within 0.05, ten times looser than the plain moves above.
    EXPECT_LE(DistanceToHome(item), 0.05f);
    EXPECT_EQ(item.GetComponent<SpriteRenderer>()->sortingOrder, 1);
}

TEST_F(TweenRoutinesTest, RoutineWhoseObjectIsDestroyedEndsQuietly) {
    goal->transform().SetPosition({5, 0});
    mover->AddComponent<SpriteRenderer>();
    RoutineHandle moving = host->StartRoutine(StaticParams::MoveToCorrectPlace(&mover->transform(), &goal->transform(), 1.0f));
    RoutineHandle fading = host->StartRoutine(StaticParams::LerpColor(mover, 0.0f, 0.1f));
    RoutineHandle pulsing = host->StartRoutine(StaticParams::AnimScale(&mover->transform()));
    // The speeds are low, so all three routines are still under way when their object goes.
    Run(2);
    // Only the object being changed is destroyed. The host lives on, so each routine has to notice
    // the loss for itself and end.
    Destroy(mover);
    Run(2);
    EXPECT_FALSE(moving.IsRunning());
    EXPECT_FALSE(fading.IsRunning());
    EXPECT_FALSE(pulsing.IsRunning());
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

}  // namespace
