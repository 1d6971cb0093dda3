/*
 * Checks the tweens that TransformExtender starts and TransformItem carries out: moves, falls,
 * turns, scalings and fades. A call finds or adds the one TransformItem of the object and returns
 * it, and a tween that starts sets a busy flag and applies its first step at once. The tests then
 * run frames with FramesUntil until the flag drops or a handler is called. A completion handler is
 * stored on the item, is called by moves and falls but not by bounded moves or fades, and stays
 * there for a later move.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"
#include "toolkit/ColorLimit.h"
#include "toolkit/TransformExtender.h"
#include "toolkit/TransformItem.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// Expected values are worked out from this step, so they hold only for frames run with the same
// length; FramesUntil passes it on for that reason.
constexpr float kDt = 1.0f / 60.0f;

class TweenTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
        // The 4:3 shape matters to the test that leaves the screen: a camera with orthographicSize
        // 3 then sees 3 * 4 / 3 = 4 units to each side.
        Screen::SetSize(800, 600);
        // The first frame's time is what the routines started before it step with.
        Run(1);
    }
    Transform& Obj(const std::string& name, Vector3 pos = {}) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(pos);
        return o.transform();
    }
    // The sprite goes on a child and not on parent itself, so a fade started on parent has to
    // search below it.
    SpriteRenderer& Sprite(Transform& parent, const std::string& name, float alpha) {
        SpriteRenderer& r = engine().CreateObject(name, &parent).AddComponent<SpriteRenderer>();
        r.color.a = alpha;
        return r;
    }
    // Frames until `done` holds, at most `limit`; -1 when it never did.
    template <class F> int FramesUntil(F done, int limit = 2000) {
        // A frame is run before the first test, so success is at least 1 even if the condition
        // held from the start. The -1 of a timeout therefore fails the "greater than 0" checks
        // that the tests wait with.
        for (int i = 1; i <= limit; ++i) {
            Run(1, kDt);
            if (done()) return i;
        }
        return -1;
    }
};

TEST_F(TweenTest, MoveReachesItsTargetInThePlaneAndPublishesOnce) {
    // Start and target have z of -1 and 5, so the 0 checked after the first step comes from
    // neither.
    Transform& item = Obj("Item", {0, 0, -1});
    Transform& target = Obj("Target", {2, 1, 5});
    int calls = 0;
    TransformItem* ti = TransformExtender::MoveTo(&item, &target, 5, [&](TransformItem* t) {
        ++calls;
        EXPECT_FALSE(t->isInMoveNow);  // cleared before the completion is published
    });
    ASSERT_NE(ti, nullptr);
    EXPECT_EQ(item.sceneObject().GetComponent<TransformItem>(), ti);
    EXPECT_EQ(item.position().z, 0);   // the first step is applied at once
    EXPECT_GT(item.position().x, 0);
    EXPECT_TRUE(TransformExtender::IsInMoveNow(&item));
    ASSERT_GT(FramesUntil([&] { return calls > 0; }), 0);
    EXPECT_LE(Vector2::Distance(Vector2(item.position()), {2, 1}), 0.005f);
    EXPECT_FALSE(ti->isInMoveNow);
    // Gives a second call time to show itself before the count is checked.
    Run(30);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(TransformExtender::GetTI(&item), ti);  // one component per object
}

TEST_F(TweenTest, StoppedMoveKeepsItsFlagAndNeverPublishes) {
    Transform& item = Obj("Item");
    int calls = 0;
    TransformExtender::MoveTo(&item, Vector3{3, 0, 0}, 1, [&](TransformItem*) { ++calls; });
    Run(5);
    // StopMover ends only the routine. The flag is cleared on arrival, which now never comes, so
    // code that waits for the flag must not expect a stop to release it.
    item.sceneObject().GetComponent<TransformItem>()->StopMover();
    const Vector3 stoppedAt = item.position();
    Run(300);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(item.position(), stoppedAt);
    EXPECT_TRUE(TransformExtender::IsInMoveNow(&item));
}

TEST_F(TweenTest, ANewMoveStopsThePreviousOneAndReplacesItsHandler) {
    Transform& item = Obj("Item");
    int first = 0, second = 0;
    TransformExtender::MoveTo(&item, Vector3{-3, 0, 0}, 2, [&](TransformItem*) { ++first; });
    Run(3);
    // The two targets lie in different directions, so an end at (3, 3) also shows that the first
    // routine no longer pulls the item.
    TransformItem* ti = TransformExtender::MoveTo(&item, Vector3{3, 3, 0}, 4, [&](TransformItem*) { ++second; });
    ASSERT_GT(FramesUntil([&] { return !ti->isInMoveNow; }), 0);
    Run(60);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_LE(Vector2::Distance(Vector2(item.position()), {3, 3}), 0.005f);
}

TEST_F(TweenTest, LeavingToTheLeftCallsTheKeptHandlerOnceMore) {
    SceneObject& cam = engine().CreateObject("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 3;  // left edge at x = -4
    Transform& item = Obj("Item", {0, 1.5f, 0});
    int calls = 0;
    TransformItem* ti = TransformExtender::MoveTo(&item, Vector3{1, 1.5f, 0}, 10, [&](TransformItem*) { ++calls; });
    ASSERT_GT(FramesUntil([&] { return calls == 1; }), 0);
    // No handler is passed, so the one from the finished move is still stored and is called when
    // this move arrives.
    TransformExtender::GetOutOsScreenLeft(&item, 10);
    ASSERT_GT(FramesUntil([&] { return !ti->isInMoveNow; }), 0);
    Run(10);
    EXPECT_EQ(calls, 2);  // once more, not twice
    // The left edge is at -4, so the item travels 20 units beyond it and keeps its height.
    EXPECT_NEAR(item.position().x, -24, 0.005f);
    EXPECT_NEAR(item.position().y, 1.5f, 0.005f);
}

TEST_F(TweenTest, BoundedMoveLandsExactlyWithoutACompletion) {
    Transform& item = Obj("Item");
    Transform& target = Obj("Target", {1, 0, 0});
    int calls = 0;
    TransformItem* ti = TransformExtender::GetTI(&item);
    // MoveTowardsTo takes no handler, so one is stored beforehand to show that a bounded move does
    // not call it.
    TransformExtender::OnComplete(ti, [&](TransformItem*) { ++calls; });
    TransformExtender::MoveTowardsTo(&item, &target, 6);  // 0.1 units a frame
    EXPECT_NEAR(item.position().x, 0.1f, 1e-5f);
    const int frames = FramesUntil([&] { return !ti->isInMoveNow; });
    // One unit at 0.1 a frame is ten steps. The first was made by the call itself, which leaves
    // about nine frames, with room for a rounding step and for noticing the arrival.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(item.position(), (Vector3{1, 0, 0}));
    EXPECT_EQ(calls, 0);
}

TEST_F(TweenTest, FallStartsAtRestAndEndsOnlyBelowANonZeroFloor) {
    Transform& item = Obj("Item", {3, 2, 0});
    int calls = 0;
    TransformExtender::FallDown(&item, -1, 123, [&](TransformItem*) { ++calls; });
    // One step from rest: v = -9.8 dt, moved by v dt; nothing sideways.
    EXPECT_FLOAT_EQ(item.position().x, 3);
    // 9.8 / 3600 is about 0.0027, so y is about 1.9973. The tolerance is far smaller than that
    // drop, so an item that had not moved yet would fail.
    EXPECT_NEAR(item.position().y, 2 - 9.8f * kDt * kDt, 1e-5f);
    // y(t) ~ 2 - 4.9 t^2 reaches -1 after about 0.78 s.
    const int frames = FramesUntil([&] { return calls > 0; });
    // 0.78 s at 60 frames a second is about 47 frames. The speed is raised before the item is
    // moved, so the stepped fall differs a little from the formula, and the margin of 2 covers it.
    EXPECT_NEAR(frames, 47, 2);
    EXPECT_LT(item.position().y, -1);

    Transform& endless = Obj("Endless", {0, 0, 0});
    int endlessCalls = 0;
    // A floor of 0 counts as no floor. The item starts at 0 and is below it after one step, yet it
    // falls on for 200 frames, about 54 units by the same formula, and stays busy.
    TransformItem* ti = TransformExtender::FallDown(&endless, 0, 1, [&](TransformItem*) { ++endlessCalls; });
    Run(200);
    EXPECT_EQ(endlessCalls, 0);
    EXPECT_TRUE(ti->isInMoveNow);
    EXPECT_LT(endless.position().y, -10);
}

TEST_F(TweenTest, ScaleSpeedsUpOnceCloseAndShrinkingLandsInAFewFrames) {
    Transform& item = Obj("Item");
    TransformItem* ti = TransformExtender::Scale(&item, Vector3{2, 2, 2}, 1);
    // Plain fraction steps until x passes 1.96: x_n = 2 - (1 - dt)^n.
    int n = 1;
    // n is the number of steps made so far. It starts at 1 because Scale has already applied one,
    // and the value is checked before the next frame is run.
    while (item.localScale().x <= 1.96f) {
        EXPECT_NEAR(item.localScale().x, 2 - std::pow(1 - kDt, float(n)), 1e-4f) << n;
        Run(1, kDt);
        ++n;
    }
    // What is left, (59/60)^n, drops below 0.04 at n = 192, inside the allowed 191 to 195.
    EXPECT_NEAR(n, 193, 2);
    // Plain steps would take only a sixtieth of the remaining 0.04 each and need far more frames,
    // so the limit of 8 proves the change of pace.
    const int more = FramesUntil([&] { return !ti->isInScaleNow; });
    EXPECT_GT(more, 0);
    EXPECT_LE(more, 8);
    EXPECT_FLOAT_EQ(item.localScale().x, 2);

    TransformExtender::Scale(&item, Vector3{1, 1, 1}, 1);
    EXPECT_GT(FramesUntil([&] { return !ti->isInScaleNow; }), 0);
    EXPECT_FLOAT_EQ(item.localScale().x, 1);
}

TEST_F(TweenTest, ShrinkingDoublesFromItsFirstStep) {
    Transform& item = Obj("Item");
    item.SetLocalScale({4, 4, 4});
    // Plain steps from 4 to 1 would take hundreds of frames. A fraction that begins at 1/60 and
    // doubles passes 1 at its seventh step, 64/60, so eight frames are enough.
    TransformItem* ti = TransformExtender::Scale(&item, Vector3{1, 1, 1}, 1);
    const int frames = FramesUntil([&] { return !ti->isInScaleNow; });
    EXPECT_GT(frames, 0);
    EXPECT_LE(frames, 8);
}

TEST_F(TweenTest, RotationReachesTheAnglesAndClearsItsFlag) {
    Transform& item = Obj("Item");
    item.SetEulerAngles({0, 0, 10});
    // A single number is taken as the angle about z.
    TransformItem* ti = TransformExtender::RotateTo(&item, 90.0f, 6);
    EXPECT_TRUE(TransformExtender::IsInRotateNow(&item));
    ASSERT_GT(FramesUntil([&] { return !ti->isInRotateNow; }), 0);
    EXPECT_NEAR(item.eulerAngles().z, 90, 0.5f);
}

TEST_F(TweenTest, AlphaFadeRespectsColourLimitsAndStaticColours) {
    Transform& go = Obj("Go");
    SpriteRenderer& plain = Sprite(go, "Plain", 0);
    SpriteRenderer& limited = Sprite(go, "Limited", 0);
    // This sprite has to stop at 0.6 although the fade as a whole goes on to 1.
    limited.sceneObject().AddComponent<ColorLimit>().colorLimit = 0.6f;
    SpriteRenderer& fixed = Sprite(go, "Fixed", 1);
    fixed.color = {1, 1, 1, 1};
    // With a colour of its own the sprite ignores the alpha target: red and green have to sink
    // from 1 toward 0, while blue is already there.
    fixed.sceneObject().AddComponent<ColorLimit>().staticColor = {0, 0, 1, 1};
    TransformItem* ti = TransformExtender::LerpColor(&go, 1.0f, 2);
    ASSERT_GT(FramesUntil([&] { return !ti->isInColorLerpNow; }), 0);
    EXPECT_EQ(plain.color.a, 1);
    EXPECT_FLOAT_EQ(limited.color.a, 0.6f);
    EXPECT_NEAR(fixed.color.r, 0, 0.5f);  // moved toward its own colour, not the alpha
    EXPECT_LT(fixed.color.r, 0.9f);
    EXPECT_EQ(fixed.color.b, 1);
}

TEST_F(TweenTest, ASecondFadeStopsTheFirstWhereItIs) {
    Transform& go = Obj("Go");
    SpriteRenderer& s = Sprite(go, "S", 1);
    TransformItem* ti = TransformExtender::LerpColor(&go, 0.0f, 1);
    // LerpColor makes the first step itself, so 29 frames bring the count to 30 and alpha to 1 -
    // 30 / 60 = 0.5.
    Run(29);  // 30 steps of 1/60
    EXPECT_NEAR(s.color.a, 0.5f, 1e-4f);
    TransformExtender::LerpColor(&go, 1.0f, 1);
    // A first fade still running would take off in each frame what the second adds, and the wait
    // below would not end in time.
    EXPECT_NEAR(s.color.a, 0.5f + kDt, 1e-4f);  // from where the first left it
    ASSERT_GT(FramesUntil([&] { return !ti->isInColorLerpNow; }), 0);
    EXPECT_EQ(s.color.a, 1);
}

TEST_F(TweenTest, ColourFadeSkipsLimitedSpritesWithoutAColour) {
    Transform& go = Obj("Go");
    SpriteRenderer& first = Sprite(go, "First", 1);
    SpriteRenderer& kept = Sprite(go, "Kept", 1);
    // Left at its defaults, the limit names no colour to move to, so the sprite is passed over and
    // stays white.
    kept.sceneObject().AddComponent<ColorLimit>();
    TransformItem* ti = TransformExtender::LerpColor(&go, Color{1, 0, 0, 1}, 20);
    ASSERT_GT(FramesUntil([&] { return !ti->isInColorLerpNow; }), 0);
    EXPECT_TRUE(Color::Approximately(first.color, {1, 0, 0, 1}));
    EXPECT_EQ(kept.color, Color::White());
}

TEST_F(TweenTest, NothingToRecolourIsLoggedAndLeavesTheFlag) {
    Transform& empty = Obj("Empty");
    TransformItem* ti = TransformExtender::LerpColor(&empty, 0.0f, 1);
    // The flag has to stay down, because no routine runs that could clear it later.
    EXPECT_FALSE(ti->isInColorLerpNow);
    TransformExtender::LerpColor(&empty, Color::Black(), 1);
    TransformExtender::SetColor(&empty, 0.5f, 1);
    TransformExtender::LerpColorUI(&empty.sceneObject(), 0.5f, 1);
    // The four calls are two LerpColor, one SetColor and one LerpColorUI. They log at Info level,
    // while the routines of StaticParams report the same text as an error.
    EXPECT_EQ(Log::Count(LogLevel::Info, "!!!!!!!!!!!!!!!! No Colors To Lerp"), 4);
    EXPECT_FALSE(ti->isInColorLerpNow);
}

TEST_F(TweenTest, SetColorStopsTheFadeAndSetColorUINeedsAnImage) {
    Transform& go = Obj("Go");
    SpriteRenderer& s = Sprite(go, "S", 1);
    s.color = {0.2f, 0.3f, 0.4f, 1};
    TransformExtender::LerpColor(&go, 0.0f, 1);
    // The value is written at once and the running fade is stopped. Otherwise alpha would keep
    // sinking from 0.25 during the ten frames that follow.
    TransformExtender::SetColor(&go, 0.25f, 99);
    Run(10);
    EXPECT_EQ(s.color, (Color{0.2f, 0.3f, 0.4f, 0.25f}));

    Transform& ui = Obj("Ui");
    UIText& text = engine().CreateObject("Label", &ui).AddComponent<UIText>();
    // With only a text below it the call changes nothing. Once an image is added, the same call
    // sets both.
    TransformExtender::SetColorUI(&ui, 0.3f, 1);
    EXPECT_EQ(text.color.a, 1);
    UIImage& image = engine().CreateObject("Image", &ui).AddComponent<UIImage>();
    TransformExtender::SetColorUI(&ui, 0.3f, 1);
    EXPECT_FLOAT_EQ(text.color.a, 0.3f);
    EXPECT_FLOAT_EQ(image.color.a, 0.3f);
}

TEST_F(TweenTest, InterfaceFadeMovesImagesAndTextsTogether) {
    Transform& ui = Obj("Ui");
    UIImage& image = engine().CreateObject("Image", &ui).AddComponent<UIImage>();
    UIText& text = engine().CreateObject("Label", &ui).AddComponent<UIText>();
    image.color.a = 0;
    TransformItem* ti = TransformExtender::LerpColorUI(&ui.sceneObject(), 1, 3);
    // The step is 3 / 60 = 0.05, counted from the image's 0. The text stood at 1 and drops to the
    // shared value with the first step.
    EXPECT_NEAR(text.color.a, 0.05f, 1e-5f);  // from the image's alpha
    ASSERT_GT(FramesUntil([&] { return !ti->isInColorLerpNow; }), 0);
    EXPECT_EQ(image.color.a, 1);
    EXPECT_EQ(text.color.a, 1);
}

TEST_F(TweenTest, AHandlerChainedOntoAFadeWaitsForALaterMove) {
    Transform& go = Obj("Go");
    Sprite(go, "S", 1);
    int calls = 0;
    // OnComplete returns the item it was given, so it can be wrapped around the call that starts
    // the tween.
    TransformItem* fade = TransformExtender::OnComplete(TransformExtender::LerpColor(&go, 0.0f, 10), [&](TransformItem*) { ++calls; });
    ASSERT_GT(FramesUntil([&] { return !fade->isInColorLerpNow; }), 0);
    EXPECT_EQ(calls, 0);
    // The end of the fade left the handler stored, so it is called when this move arrives.
    fade->GetOutOfScreenLeft(&go, 20);
    ASSERT_GT(FramesUntil([&] { return calls > 0; }), 0);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, NoneIsLoggedAndIgnored) {
    // Each of the three calls logs one error. MoveTo gives null in this case, so a caller that
    // goes on to use the result has to test it first.
    EXPECT_EQ(TransformExtender::MoveTo(nullptr, Vector3{}, 1), nullptr);
    EXPECT_FALSE(TransformExtender::IsInMoveNow(nullptr));
    TransformExtender::SetColorUI(nullptr, 1, 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "_from == null\n"), 3);
}

TEST_F(TweenTest, RoutinesEndQuietlyWhenTheirTargetIsDestroyed) {
    Transform& item = Obj("Item");
    Transform& target = Obj("Target", {5, 0, 0});
    int calls = 0;
    TransformItem* ti = TransformExtender::MoveTo(&item, &target, 1, [&](TransformItem*) { ++calls; });
    Run(2);
    // Only the target goes. The item and its TransformItem stay, so ti can still be read below.
    Destroy(&target.sceneObject());
    Run(5);
    EXPECT_FALSE(ti->curMover.IsRunning());
    // Losing the target is not an arrival, so the handler is not called.
    EXPECT_EQ(calls, 0);
}

// A routine that ends because its target went away no longer reports the item as busy, so a
// caller that waits for the move, turn or scale to be over is not held forever.
TEST_F(TweenTest, ARoutineEndedByALostTargetClearsItsBusyFlag) {
    struct Case {
        const char* name;
        // The lambdas below capture nothing, so a plain function pointer can hold them, and the
        // member pointer names the flag that belongs to each tween.
        void (*start)(Transform& item, Transform& target);
        bool TransformItem::*busy;
    };
    const Case cases[] = {
        {"move", [](Transform& i, Transform& t) { TransformExtender::MoveTo(&i, &t, 1); }, &TransformItem::isInMoveNow},
        {"move towards", [](Transform& i, Transform& t) { TransformExtender::MoveTowardsTo(&i, &t, 1); },
         &TransformItem::isInMoveNow},
        {"rotate", [](Transform& i, Transform& t) { TransformExtender::RotateTo(&i, &t, 1); }, &TransformItem::isInRotateNow},
        {"scale", [](Transform& i, Transform& t) { TransformExtender::Scale(&i, &t, 1); }, &TransformItem::isInScaleNow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Transform& item = Obj(std::string("Item ") + c.name);
        Transform& target = Obj(std::string("Target ") + c.name, {5, 0, 0});
        // Together with the position, this makes the target differ from a fresh item in everything
        // the four tweens change, so each has a way to go and is still busy after two frames.
        target.SetRotation(Quaternion::Euler(0, 0, 90));
        target.SetLocalScale({3, 3, 3});
        c.start(item, target);
        Run(2);
        TransformItem* ti = item.sceneObject().GetComponent<TransformItem>();
        ASSERT_NE(ti, nullptr);
        // Without this, a tween that had already ended, or never began, would pass the last check
        // for the wrong reason.
        ASSERT_TRUE(ti->*c.busy);
        Destroy(&target.sceneObject());
        Run(3);
        EXPECT_FALSE(ti->*c.busy);
    }
}

}  // namespace
