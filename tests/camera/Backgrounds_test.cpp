/*
 * Shows one background at a time, lets the camera wander inside that background's rectangle, and
 * cross-fades to another when it is selected. The tests invoke OnBGSelect directly in place of a
 * button press; the selection starts the fades, sends the camera to the origin and saves the name
 * under a key for the scene. After that the camera takes its targets and speeds from the new
 * current background. The starting background has to be assigned before the first frame, because
 * that is when a saved choice replaces it and the other backgrounds are switched off.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/BackgroundController.h"
#include "camera/BackgroundItem.h"
#include "camera/CameraController.h"
#include "draggame/DragTestSupport.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "toolkit/TransformItem.h"
#include "ui/ButtonBackground.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class BackgroundsTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        controller = &camera->sceneObject().AddComponent<CameraController>();
        SceneObject& root = engine().CreateObject("Backgrounds");
        // The scene data leaves BG_1 off and BG_3 on; the controller decides.
        bg1 = &MakeBackground(root, "BG_1", {-1, 1, -0.5f, 0.5f}, {4, 5}, false);
        // The three rectangles do not overlap and BG_2 has a speed range of its own, so a target
        // or a speed shows which background it was drawn from.
        bg2 = &MakeBackground(root, "BG_2", {2, 3, 1, 2}, {6, 7}, false);
        bg3 = &MakeBackground(root, "BG_3", {-3, -2, -2, -1}, {4, 5}, true);
        backgrounds = &root.AddComponent<BackgroundController>();
        backgrounds->curBackgroundItem = bg1;
    }
    struct Box {
        float left, right, bottom, top;
    };
    BackgroundItem& MakeBackground(SceneObject& root, const std::string& name, Box box, Vector2 speeds, bool active) {
        SceneObject& o = engine().CreateObject(name, &root.transform());
        o.AddComponent<SpriteRenderer>();
        BackgroundItem& b = o.AddComponent<BackgroundItem>();
        b.maxLeft = box.left;
        b.maxRight = box.right;
        b.maxBottom = box.bottom;
        b.maxTop = box.top;
        b.minSpeed = speeds.x;
        b.maxSpeed = speeds.y;
        // Switched on or off last, when the components and limits are already in place.
        o.SetActive(active);
        return b;
    }
    // The edges count as inside, since a random point may fall exactly on a limit.
    static bool Inside(Vector2 p, const BackgroundItem& b) {
        return p.x >= b.maxLeft && p.x <= b.maxRight && p.y >= b.maxBottom && p.y <= b.maxTop;
    }
    static float Alpha(const BackgroundItem& b) { return b.GetComponent<SpriteRenderer>()->color.a; }
    // Runs until the controller's target changes; the number of frames it took, or -1.
    int RunUntilNewTarget(int limit) {
        // Targets are compared by value, so the wait ends in the first frame that leaves a
        // different point behind. The count starts at 1, which lets callers treat a result above 0
        // as success and -1 as a timeout.
        const Vector2 before = controller->posTarget;
        for (int i = 1; i <= limit; ++i) {
            Run(1);
            if (!(controller->posTarget == before)) return i;
        }
        return -1;
    }

    CameraController* controller = nullptr;
    BackgroundController* backgrounds = nullptr;
    BackgroundItem *bg1 = nullptr, *bg2 = nullptr, *bg3 = nullptr;
};

TEST_F(BackgroundsTest, OnlyTheCurrentBackgroundIsShownAndTheCameraDriftsInItsRectangle) {
    Run(1);
    EXPECT_TRUE(bg1->sceneObject().activeSelf());
    EXPECT_FALSE(bg2->sceneObject().activeSelf());
    EXPECT_FALSE(bg3->sceneObject().activeSelf());
    EXPECT_TRUE(controller->moveAllowed);
    EXPECT_EQ(controller->currentCameraMovementType, CameraController::CameraMovementType::lerp);
    // Five legs in a row show that the choice of a new target repeats and does not happen just
    // once at the start.
    for (int leg = 0; leg < 5; ++leg) {
        SCOPED_TRACE(leg);
        EXPECT_TRUE(Inside(controller->posTarget, *bg1));
        EXPECT_GE(controller->speedMove, 4);
        EXPECT_LE(controller->speedMove, 5);
        const Vector2 target = controller->posTarget;
        ASSERT_GT(RunUntilNewTarget(600), 0);
        // The new leg begins when the camera has come within 0.1 of the old target.
        EXPECT_LT(Vector2::Distance(Vector2(camera->transform().position()), target), 0.1f);
        EXPECT_EQ(controller->currentCameraMovementType, CameraController::CameraMovementType::lerp);
    }
}

TEST_F(BackgroundsTest, SelectingTheShownBackgroundChangesNothing) {
    Run(1);
    const Vector2 target = controller->posTarget;
    // The event carries the background that is already current, which has to leave both the
    // camera's leg and the alpha alone.
    ButtonBackground::OnBGSelect.Invoke(bg1);
    EXPECT_EQ(controller->posTarget, target);
    EXPECT_EQ(bg1->GetComponent<TransformItem>(), nullptr);
    EXPECT_FLOAT_EQ(Alpha(*bg1), 1);
}

TEST_F(BackgroundsTest, AnotherBackgroundFadesInOverTheOldOneAndTheCameraHeadsHome) {
    Run(1);
    ButtonBackground::OnBGSelect.Invoke(bg2);
    EXPECT_EQ(backgrounds->curBackgroundItem.Get(), bg2);
    EXPECT_EQ(controller->posTarget, Vector2(0, 0));
    EXPECT_TRUE(bg2->sceneObject().activeSelf());
    // Transparent at once; the fade-in's first step runs in the same call.
    EXPECT_NEAR(Alpha(*bg2), 1.2f / 60, 1e-4f);
    Run(30);  // half a second
    // The new background gains 1.2 of alpha a second and the old one loses 1. The first step gave
    // 0.02 and 30 frames add 0.6, so the value is about 0.62, within the tolerance; the old one
    // has come down from 1 to about 0.5.
    EXPECT_NEAR(Alpha(*bg2), 0.6f, 0.03f);
    EXPECT_NEAR(Alpha(*bg1), 0.5f, 0.03f);
    Run(30);
    // After 60 frames the sum would be 0.02 + 1.2 = 1.22, so this also checks that alpha stops at
    // 1.
    EXPECT_FLOAT_EQ(Alpha(*bg2), 1);
    EXPECT_FLOAT_EQ(Alpha(*bg1), 0);
    // A colour fade announces no completion: the old background stays on at alpha 0.
    EXPECT_TRUE(bg1->sceneObject().activeSelf());

    // Back at the origin, the next legs belong to the new background.
    ASSERT_GT(RunUntilNewTarget(600), 0);
    EXPECT_TRUE(Inside(controller->posTarget, *bg2));
    // BG_1's speeds end at 5, so a speed of 6 or more has to come from BG_2.
    EXPECT_GE(controller->speedMove, 6);

    // One shown before starts again from alpha 0.
    ButtonBackground::OnBGSelect.Invoke(bg1);
    EXPECT_NEAR(Alpha(*bg1), 1.2f / 60, 1e-4f);
    Run(30);
    EXPECT_NEAR(Alpha(*bg1), 0.6f, 0.03f);
    EXPECT_NEAR(Alpha(*bg2), 0.5f, 0.03f);
}

// Each game scene keeps its own: the next visit starts on the background chosen last.
TEST_F(BackgroundsTest, TheChosenBackgroundIsShownAgainOnTheNextVisitOfThatSceneOnly) {
    // The fixture's camera and backgrounds belong to the scene replaced here, so the rest of this
    // test builds its own and leaves the member pointers alone.
    engine().ReplaceActiveScene("Game_Character1");
    struct Visit {
        const char* scene;
        const char* choose;  // then, or none
        const char* shown;   // at the start of the visit
    };
    // The visits build on one another, so their order matters. The first finds nothing saved and
    // shows BG_1, then saves BG_2; the second shows BG_2 and saves BG_3. Game_Character2 has its
    // own key and still shows BG_1, and the last visit finds BG_3 again.
    const Visit visits[] = {
        {"Game_Character1", "BG_2", "BG_1"},
        {"Game_Character1", "BG_3", "BG_2"},
        {"Game_Character2", nullptr, "BG_1"},
        {"Game_Character1", nullptr, "BG_3"},
    };
    for (const Visit& v : visits) {
        SCOPED_TRACE(std::string(v.scene) + " showing " + v.shown);
        engine().ReplaceActiveScene(v.scene);
        SceneObject& camObj = engine().CreateObject("Main Camera");
        camObj.AddComponent<Camera>();
        camObj.AddComponent<CameraController>();
        SceneObject& root = engine().CreateObject("Backgrounds");
        // As built, BG_1 is on and the others are off. A visit that expects BG_2 or BG_3 therefore
        // passes only if the controller switches both the old and the new one.
        BackgroundItem* made[] = {&MakeBackground(root, "BG_1", {-1, 1, -1, 1}, {4, 5}, true),
                                  &MakeBackground(root, "BG_2", {-1, 1, -1, 1}, {4, 5}, false),
                                  &MakeBackground(root, "BG_3", {-1, 1, -1, 1}, {4, 5}, false)};
        BackgroundController& c = root.AddComponent<BackgroundController>();
        c.curBackgroundItem = made[0];
        Run(1);
        ASSERT_TRUE(c.curBackgroundItem);
        EXPECT_EQ(c.curBackgroundItem->name(), v.shown);
        for (BackgroundItem* b : made) EXPECT_EQ(b->sceneObject().activeSelf(), b->name() == v.shown) << b->name();
        if (!v.choose) continue;
        for (BackgroundItem* b : made)
            if (b->name() == v.choose) ButtonBackground::OnBGSelect.Invoke(b);
        // The name is checked before another frame runs: the choice is saved within the selection
        // itself, so leaving the scene right away does not lose it.
        EXPECT_EQ(Prefs::GetString(BackgroundController::SavedKey(v.scene)), v.choose);
        Run(1);
    }
    // Looking at a scene without choosing writes nothing, so its own default stays in force.
    EXPECT_FALSE(Prefs::HasKey(BackgroundController::SavedKey("Game_Character2")));
}

TEST_F(BackgroundsTest, ASavedBackgroundTheSceneLacksLeavesTheScenesOwnWithOneLine) {
    // The name has to be stored before the first frame, when the controller looks it up.
    Prefs::SetString(BackgroundController::SavedKey(SceneManager::ActiveSceneName()), "BG_9");
    Run(1);
    EXPECT_EQ(backgrounds->curBackgroundItem.Get(), bg1);
    EXPECT_TRUE(bg1->sceneObject().activeSelf());
    EXPECT_EQ(Log::Count(LogLevel::Error, "the saved background \"BG_9\""), 1);
}

// The limits are drawn from at random, so 200 draws stand in for a proof that no point or speed
// falls outside them.
TEST_F(BackgroundsTest, RandomPointsAndSpeedsStayInTheirRanges) {
    for (int i = 0; i < 200; ++i) {
        EXPECT_TRUE(Inside(bg3->GetRandomPos(), *bg3));
        const float s = bg3->GetRandomSpeed();
        EXPECT_GE(s, 4);
        EXPECT_LE(s, 5);
    }
    EXPECT_EQ(bg3->GetMoveType(), CameraController::CameraMovementType::lerp);
}

}  // namespace
