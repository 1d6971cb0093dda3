/*
 * Checks that a character sways, breathes, blinks and hops by the right amounts and at the right
 * times. The motion is laid over the pose the character has at rest, so angle and scale are
 * compared with that pose and with the component's own settings, such as swayDegrees and breath. A
 * blink shows the sprite of the Eyes_Closed child for a moment, and a hop answers the event for a
 * correct drop on one of the character's own slots. Sixty frames make a second, which turns the
 * settings in seconds into frame counts.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "character/CharacterLife.h"
#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/render/Renderers.h"
#include "support/EngineFixture.h"

namespace dressup::test {
namespace {

using Quorvin::DragGame_Parent;

class CharacterLifeTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        SceneObject& o = engine().CreateObject("Character1");
        // With a resting scale other than 1, a breathing factor written straight to the scale
        // instead of multiplied into it would fail the checks.
        o.transform().SetLocalScale({0.85f, 0.85f, 1});
        life = &o.AddComponent<CharacterLife>();
    }
    float Degrees() const {
        // Euler angles are read here as 0 to 360, so a lean of -2 degrees comes back as 358.
        // Taking off a full turn above 180 restores the sign, and the sway can be measured on both
        // sides of 0.
        const float z = life->transform().localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    CharacterLife* life = nullptr;
};

TEST_F(CharacterLifeTest, IdleLifeSwaysAndBreathesGentlyAroundTheRestingPose) {
    float most = 0, tallest = 0;
    for (int i = 0; i < 60 * 7; ++i) {
        Run(1);
        most = std::max(most, std::fabs(Degrees()));
        // The stretch is taken relative to the rest height: a scale of 0.867 over 0.85 is a
        // stretch of 0.02.
        tallest = std::max(tallest, life->transform().localScale().y / 0.85f - 1);
        EXPECT_GE(life->transform().localScale().y, 0.85f - 1e-5f) << "never shorter than at rest";
        EXPECT_FLOAT_EQ(life->transform().localScale().x, 0.85f) << "breathing keeps the width";
    }
    EXPECT_GT(most, 0.8f * life->swayDegrees) << "it does sway";
    EXPECT_LE(most, life->swayDegrees + 1e-3f);
    EXPECT_GT(tallest, 0.5f * life->breath);
    EXPECT_LE(tallest, life->breath + 1e-4f);
    // Disabling has to restore the rest pose within the call, as no frame runs before the two
    // checks.
    life->SetEnabled(false);
    EXPECT_FLOAT_EQ(Degrees(), 0) << "a disabled character rests";
    EXPECT_FLOAT_EQ(life->transform().localScale().y, 0.85f);
}

TEST_F(CharacterLifeTest, ItBlinksNowAndThenWithTheShutEyesShownOnlyForAMoment) {
    SceneObject& lids = engine().CreateObject("Eyes_Closed", &life->transform());
    SpriteRenderer& shut = lids.AddComponent<SpriteRenderer>();
    shut.SetEnabled(false);
    int closedFrames = 0, longest = 0, run = 0;
    for (int i = 0; i < 60 * 12; ++i) {
        Run(1);
        // Counts the shut frames in a row and starts over when the eyes open, so `longest` is the
        // length of the longest single blink.
        run = shut.enabled() ? run + 1 : 0;
        closedFrames += shut.enabled();
        longest = std::max(longest, run);
    }
    // 12 s with a blink every 2.5 to 5.5 s (and the first one after as long).
    EXPECT_GE(life->blinks(), 2);
    // Gaps of 5.5 s put blinks at about 5.5 and 11 s, which is two; gaps of 2.5 s put them at
    // about 2.5, 5, 7.5 and 10 s, which is four. The limit of 5 leaves one to spare.
    EXPECT_LE(life->blinks(), 5);
    // A blink begins and ends on whole frames, so its length may differ a little from the setting.
    // At 0.12 s, or 7.2 frames, this allows up to 9 frames and the next check asks for at least 6
    // per blink.
    EXPECT_LE(longest, static_cast<int>(life->blinkSeconds * 60) + 2) << "a blink, not a nap";
    EXPECT_GE(closedFrames, life->blinks() * static_cast<int>(life->blinkSeconds * 60 - 1));
    life->SetEnabled(false);
    EXPECT_FALSE(shut.enabled()) << "a disabled character keeps its eyes open";
}

TEST_F(CharacterLifeTest, WhileAnItemHungOnItIsStillFarAwayItHoldsStillThenSwaysAgain) {
    SceneObject& item = engine().CreateObject("Head_1", &life->transform());
    item.AddComponent<Quorvin::DragGame_Child>();
    item.transform().SetPosition({10, 2.3f, 0});  // waiting by its strip to fly in
    Run(30);
    const Vector3 waiting = item.transform().position();
    Run(60);
    // The item is a child of the character, so any sway or breath would move its world position.
    // That is why an exact comparison is enough here.
    EXPECT_EQ(item.transform().position(), waiting) << "nothing swings the waiting item about";
    item.transform().SetPosition({0.5f, 1, 0});  // arrived
    const float before = Degrees();
    Run(30);
    EXPECT_NE(Degrees(), before) << "with every item on, the sway goes on";
}

TEST_F(CharacterLifeTest, ADropOnItsOwnSlotMakesItHopOnceAndSettle) {
    // This slot hangs below the character and the other one does not, which is what decides
    // whether a drop is its own.
    SceneObject& slot = engine().CreateObject("Slot_Hair", &life->transform());
    DragGame_Parent& own = slot.AddComponent<DragGame_Parent>();
    DragGame_Parent& other = engine().CreateObject("Slot_Other").AddComponent<DragGame_Parent>();
    Run(2);
    Quorvin::DragGame::OnDropCorrect.Invoke(nullptr, &other);
    // A frame is run before the check so that a hop started late would be noticed too. For the own
    // slot the hop is counted within the event, with no frame in between.
    Run(1);
    EXPECT_EQ(life->hops(), 0) << "another character's slot";
    Quorvin::DragGame::OnDropCorrect.Invoke(nullptr, &own);
    EXPECT_EQ(life->hops(), 1);
    // The hop alone, without idle life: taller at its top, back to rest at its end.
    const CharacterLife::Pose top = life->PoseAt(0, life->hopSeconds * 0.25f);
    // A quarter of the way through, the stretch has to be more than half of hopStretch, while the
    // width shrinks below 1 as the height grows.
    EXPECT_GT(top.scale.y, 1.0f + 0.5f * life->hopStretch);
    EXPECT_LT(top.scale.x, 1.0f);
    const CharacterLife::Pose end = life->PoseAt(0, life->hopSeconds);
    EXPECT_FLOAT_EQ(end.scale.y, 1.0f);
    EXPECT_FLOAT_EQ(end.scale.x, 1.0f);
}

}  // namespace
}  // namespace dressup::test
