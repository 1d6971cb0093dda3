/*
 * Tests the bonus target that pays a coin per tap, spins faster with each paid tap and wanders
 * inside an area. The fixture puts the tap logic, the mover and the animation on one object and
 * records payments from the static OnHitChance event. The spin speed is the shared state: taps
 * raise it, frames lower it, and the size, walking speed and animation speed follow from it. Tests
 * set that speed directly and then step time with Run, whose default step is a sixtieth of a
 * second.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Registry.h"
#include "economy/Bot2dMovement.h"
#include "economy/Superchance.h"
#include "economy/SuperchanceAnim.h"
#include "economy/SuperchanceMovement.h"
#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Animator.h"
#include "support/EngineFixture.h"
#include "toolkit/ModalWindows.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// Builds one complete target and its area. The asset folder is set and the types are registered
// before the first object is made, and the target's components are wired to each other before it
// is activated.
class SuperchanceTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallPlatform();
        SceneObject& area = engine().CreateObject("BonusArea");
        areaBox = &area.AddComponent<BoxCollider2D>();
        areaBox->size = {4, 2};
        SceneObject& t = engine().CreateObjectForLoading("BonusTarget", nullptr);
        engine().CreateObjectForLoading("obj2", &t.transform());
        t.AddComponent<Animator>();
        target = &t.AddComponent<Superchance>();
        target->isUseRotate = true;
        mover = &t.AddComponent<SuperchanceMovement>();
        mover->areaCollider = areaBox;
        anim = &t.AddComponent<SuperchanceAnim>();
        anim->superchance = target;
        engine().ActivateLoaded(t);
        hits = std::make_shared<std::vector<int>>();
        Superchance::OnHitChance.Add([h = hits](Superchance*, int amount) { h->push_back(amount); });
    }
    Transform& Spinner() { return target->sceneObject().FindChild("obj2")->transform(); }
    static int Count(const std::string& name) {
        int n = 0;
        // Objects already marked for destruction can still be listed, so they are left out; the
        // comparison adds 1 for each live match.
        for (SceneObject* o : Engine::Get().allObjects()) n += !o->isDestroying() && o->name == name;
        return n;
    }

    BoxCollider2D* areaBox = nullptr;
    Superchance* target = nullptr;
    SuperchanceMovement* mover = nullptr;
    SuperchanceAnim* anim = nullptr;
    std::shared_ptr<std::vector<int>> hits;
};

TEST_F(SuperchanceTest, ATapPaysSpinsUpAndPlaysACoinSoundUntilTheSpinReachesItsMaximum) {
    struct Case {
        float spin;
        bool pays;
        float after;
    };
    // The limit is checked against the spin before the tap. At 2450 a tap still pays and carries
    // the spin past the limit to 2550, while at exactly 2500 it pays nothing and adds nothing.
    const Case cases[] = {{100, true, 200}, {2450, true, 2550}, {2500, false, 2500}, {3000, false, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        hits->clear();
        Log::ClearHistory();
        target->rotSpeed = c.spin;
        target->Hit({0.5f, 0.25f});
        EXPECT_FLOAT_EQ(target->rotSpeed, c.after);
        EXPECT_EQ(*hits, c.pays ? std::vector<int>{1} : std::vector<int>{});
        EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН Coin_"), c.pays ? 1 : 0);
    }
}

TEST_F(SuperchanceTest, TheCoinSoundIsOneOfThirteen) {
    // Fourteen slots let the sound numbers 1 to 13 index the list directly; slot 0 stays unused.
    std::vector<bool> seen(14, false);
    for (int i = 0; i < 400; ++i) {
        // Without this reset the spin would climb from 100 to 2500 in 24 taps, and later taps
        // would play no sound.
        target->rotSpeed = 100;
        Log::ClearHistory();
        target->Hit({0, 0});
        for (const LogLine& l : Log::History()) {
            const auto at = l.text.find("Coin_");
            if (at == std::string::npos) continue;
            // The offset 5 skips the letters of "Coin_", and stoi stops at the first character
            // that is not a digit.
            const int n = std::stoi(l.text.substr(at + 5));
            ASSERT_GE(n, 1);
            ASSERT_LE(n, 13);
            seen[n] = true;
        }
    }
    // If the draws are even, 400 of them miss a given number with a chance of (12/13)^400, about 1
    // in 10^14, so a failure here points to the range and not to bad luck.
    for (int n = 1; n <= 13; ++n) EXPECT_TRUE(seen[n]) << n;
}

TEST_F(SuperchanceTest, TheTwoTapEffectsStayForFiveSeconds) {
    target->Hit({1, 1});
    EXPECT_EQ(Count("2D_ItemDrop_01"), 1);
    EXPECT_EQ(Count("2D_PickItem_02"), 1);
    Run(290);  // 4.83 s
    EXPECT_EQ(Count("2D_ItemDrop_01"), 1);
    // This brings the total to 302 frames, or 5.03 s, just past the five-second life of the
    // effects.
    Run(12);
    EXPECT_EQ(Count("2D_ItemDrop_01"), 0);
    EXPECT_EQ(Count("2D_PickItem_02"), 0);
}

TEST_F(SuperchanceTest, AFastSpinSlowsFasterAndTheSpinDrivesSizeSpeedAndAnimation) {
    const float dt = 1.0f / 60.0f;
    struct Case {
        float spin;
        float slowedBy;  // per second
    };
    // The loss per second is ten times a fortieth of the spin: 2500 / 40 = 62.5, so 625 per second
    // or about 10.4 in one frame. The factor is capped at 100, which is why 5000 does not use 125.
    const Case cases[] = {{2500, 10 * 62.5f}, {1000, 10 * 25.0f}, {120, 10 * 3.0f}, {40, 0}, {5000, 10 * 100.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spin);
        target->rotSpeed = c.spin;
        Run(1, dt);
        // At or below rotMin the spin climbs by 10 per second instead, and the min keeps it from
        // overshooting rotMin.
        const float expected = c.spin <= target->rotMin ? c.spin + std::min(dt * 10, target->rotMin - c.spin)
                                                        : c.spin - dt * c.slowedBy;
        EXPECT_NEAR(target->rotSpeed, expected, 1e-3f);
        const Vector3 s = Spinner().localScale();
        EXPECT_GE(s.x, 1.0f);
        EXPECT_LE(s.x, 1.5f);
        EXPECT_FLOAT_EQ(s.x, s.y);
        EXPECT_FLOAT_EQ(s.z, 0.0f);
        EXPECT_GE(mover->moveSpeed, 1.0f);
        EXPECT_LE(mover->moveSpeed, 3.0f);
        // The factor uses the spin after this frame's slowdown. It has no cap, unlike size and
        // walking speed: a spin of 5000 falls to about 4983 and gives about 2.04.
        const float factor = target->rotSpeed / 2400.0f * 0.5f + 1;
        EXPECT_NEAR(anim->sceneObject().GetComponent<Animator>()->GetFloat("speed"), factor, 1e-4f);
    }
}

// The cover takes a plain function, which cannot capture anything from the test, so the switch has
// to live outside it.
bool advertShowing = false;
bool AdvertShowing() { return advertShowing; }

TEST_F(SuperchanceTest, UnderAnAdvertTheTargetNeitherSpinsDownNorWalks) {
    ModalWindows::AddCover("Advert", &AdvertShowing);
    Run(5);
    target->rotSpeed = 1200;
    const Vector3 at = target->transform().position();
    const float angle = Spinner().localEulerAngles().z;
    advertShowing = true;
    Run(120);
    advertShowing = false;
    EXPECT_FLOAT_EQ(target->rotSpeed, 1200);
    EXPECT_FLOAT_EQ(Spinner().localEulerAngles().z, angle);
    EXPECT_EQ(target->transform().position(), at);
    Run(30);
    EXPECT_LT(target->rotSpeed, 1200) << "after the advert it slows again";
    EXPECT_NE(target->transform().position(), at) << "and walks again";
}

TEST_F(SuperchanceTest, TheSpinnerTurnsClockwise) {
    target->rotSpeed = 600;
    // At 600 the spin loses 150 per second, so it is 585 after this step and the expected angle is
    // 360 - 58.5 = 301.5. The tolerance tells this apart from the 300 that the unslowed spin would
    // give.
    Run(1, 0.1f);
    // 0.1 s at about 600 degrees per second, clockwise: about -60 degrees, read as 300.
    EXPECT_NEAR(Spinner().localEulerAngles().z, 360 - 0.1f * target->rotSpeed, 0.5f);
}

TEST_F(SuperchanceTest, AMoverWithoutAPointWalksToANewTargetAtTheOrigin) {
    SceneObject* point = nullptr;
    for (SceneObject* o : engine().allObjects())
        if (o->name == "Target_[BonusTarget]") point = o;
    // The point is looked up again after this frame, since the mover may not have made it before
    // its first update.
    Run(1);
    for (SceneObject* o : engine().allObjects())
        if (o->name == "Target_[BonusTarget]") point = o;
    ASSERT_NE(point, nullptr);
    EXPECT_EQ(mover->trTarget.Get(), &point->transform());
    // The point lies at the origin, so a target 0.05 away counts as having arrived, and the next
    // frame draws a new point.
    target->sceneObject().transform().SetPosition({0.05f, 0, 0});
    Run(1);
    // Arrived: a new point inside the area.
    const Vector3 p = point->transform().position();
    EXPECT_TRUE(areaBox->OverlapPoint({p.x, p.y}));
    EXPECT_FLOAT_EQ(p.z, 0.0f);
}

TEST_F(SuperchanceTest, WithoutAnAreaTheMoverSaysSoEachTimeAndStays) {
    mover->areaCollider = nullptr;
    target->sceneObject().transform().SetPosition({0.05f, 0, 0});
    Run(3);
    EXPECT_EQ(Log::Count(LogLevel::Info, "<color=black>NEED set collider  - areaCollider</color>"), 3);
    // With no area to draw from, the point stays at the origin. The target therefore arrives again
    // on each frame, which gives three messages for three frames.
    EXPECT_EQ(mover->trTarget->position(), (Vector3{0, 0, 0}));
}

TEST_F(SuperchanceTest, APointInAnAreaNoDrawCanHitIsItsCentreAfterABoundedSearch) {
    areaBox->sceneObject().transform().SetPosition({1, 2, 0});
    const Vector3 inside = mover->PointInArea(*areaBox);
    EXPECT_TRUE(areaBox->OverlapPoint({inside.x, inside.y}));
    struct Case {
        const char* what;
        void (*spoil)(BoxCollider2D&);
    };
    const Case cases[] = {
        {"disabled", [](BoxCollider2D& b) { b.SetEnabled(false); }},
        {"no area", [](BoxCollider2D& b) { b.size = {0, 0}; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both properties are restored before each case, or the disabled box would also decide the
        // result of the zero-size case.
        areaBox->SetEnabled(true);
        areaBox->size = {4, 2};
        c.spoil(*areaBox);
        Log::ClearHistory();
        const Vector3 p = mover->PointInArea(*areaBox);
        // The fallback is the area's position in the world, (1, 2), where the box was moved above,
        // and not the origin.
        EXPECT_EQ(p, (Vector3{1, 2, 0}));
        EXPECT_EQ(Log::Count(LogLevel::Error, "no point found inside BonusArea"), 1);
    }
}

TEST_F(SuperchanceTest, ACollisionEndRestartsSteeringAfterTwoSecondsThenEveryFive) {
    Run(1);
    mover->play = false;
    mover->OnCollisionEnd(*areaBox);
    Run(110);  // 1.83 s
    EXPECT_FALSE(mover->play);
    // The total is now 122 frames, or 2.03 s, just past the two-second delay.
    Run(12);
    EXPECT_TRUE(mover->play);
    mover->play = false;
    mover->OnCollisionBegin(*areaBox);
    EXPECT_TRUE(mover->play);
    mover->play = false;
    // 400 frames are about 6.7 s, longer than both the first delay and the repeat period, so a
    // leftover timer of either kind would switch play back on.
    Run(400);
    EXPECT_FALSE(mover->play) << "a new collision cancels the repeated restart";

    // Two ends in a row, then a collision: nothing restarts it (the first repeat was not lost).
    mover->OnCollisionEnd(*areaBox);
    mover->OnCollisionEnd(*areaBox);
    mover->OnCollisionBegin(*areaBox);
    // The collision itself has just set play to true, so it is cleared again to make a later
    // restart visible.
    mover->play = false;
    Run(400);
    EXPECT_FALSE(mover->play);
}

}  // namespace
