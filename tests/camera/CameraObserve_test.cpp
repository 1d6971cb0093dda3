/*
 * Drives a camera that the pointer pans, flicks and scripts glide, and checks its position and the
 * observer's own fields frame by frame. The pointer is moved in screen pixels, with a simulated
 * frame after each step, and 100 pixels equal one world unit. Since the grabbed point stays under
 * the pointer, the camera moves against it: 100 pixels to the left pan the camera 1 unit to the
 * right. The limits come from a border sprite that the fixture assigns before the observer becomes
 * active.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "camera/CameraObserve.h"
#include "draggame/DragTestSupport.h"
#include "platform/core/Log.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UI.h"

namespace dressup {
namespace {

using namespace dressup::test;

// A 1280 x 720 screen, 100 pixels per unit (the view is 12.8 x 7.2 units), an observing camera
// over a 40 x 20 border sprite centred on the origin, and the drag engine beside it.
class ObserveTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        // 4000 x 2000 pixels at 100 per unit make the 40 x 20 units that the border numbers in the
        // tests rely on.
        border.rect = {0, 0, 4000, 2000};
        border.pixelsPerUnit = 100;
        SceneObject& bg = engine().CreateObject("Background");
        bordersSprite = &bg.AddComponent<SpriteRenderer>();
        bordersSprite->sprite = &border;
        SceneObject& camObj = camera->sceneObject();
        camObj.SetActive(false);  // fields first, as a scene sets them
        observe = &camObj.AddComponent<CameraObserve>();
        observe->Borders = bordersSprite;
        camObj.SetActive(true);
    }
    float CamX() const { return camera->transform().position().x; }
    float CamY() const { return camera->transform().position().y; }
    // Takes pixels, unlike Press, which takes a world point. The position is set before the button
    // goes down, so the frame sees the press at px and not at the pointer's former place.
    void PressPx(Vector2 px) {
        InputBackend::SetPointerPosition(px);
        InputBackend::SetPointerDown(true);
        Run(1);
    }
    void MovePx(Vector2 px, int frames = 1) {
        const Vector2 from = Vector2(Input::mousePosition());
        for (int i = 1; i <= frames; ++i) {
            // Even steps, one per frame: (640, 360) to (540, 310) in 5 frames moves 20 and 10
            // pixels at a time. The last factor is 1, so the pointer ends on px.
            InputBackend::SetPointerPosition(from + (px - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            Run(1);
        }
    }
    // An overlay panel over the right 200 pixels of the screen.
    void MakeOverlayPanel() {
        SceneObject& c = engine().CreateObject("Overlay");
        c.AddComponent<RectTransform>();
        c.AddComponent<Canvas>();
        c.AddComponent<GraphicRaycaster>();
        SceneObject& img = engine().CreateObject("Panel", &c.transform());
        RectTransform& rt = img.AddComponent<RectTransform>();
        // Both anchors sit on the right edge and span the full height, and the pivot is on that
        // edge too, so the 200 pixels extend to the left and cover x from 1080 to 1280.
        rt.anchorMin = {1, 0};
        rt.anchorMax = {1, 1};
        rt.pivot = {1, 0.5f};
        rt.sizeDelta = {200, 0};
        img.AddComponent<UIImage>();
    }

    Sprite border;
    SpriteRenderer* bordersSprite = nullptr;
    CameraObserve* observe = nullptr;
};

TEST_F(ObserveTest, BordersKeepTheViewInsideTheSpriteLessTheOffsets) {
    Run(1);
    EXPECT_EQ(CameraObserve::instance.Get(), observe);
    // Sprite edge, plus half the view, plus an offset of 2: x is -20 + 6.4 + 2 = -11.6 and y is
    // -10 + 3.6 + 2 = -4.4.
    EXPECT_NEAR(observe->_minBorders.x, -20 + 6.4f + 2, 1e-4f);
    EXPECT_NEAR(observe->_minBorders.y, -10 + 3.6f + 2, 1e-4f);
    EXPECT_NEAR(observe->_maxBorders.x, 20 - 6.4f - 2, 1e-4f);
    EXPECT_NEAR(observe->_maxBorders.y, 10 - 3.6f - 2, 1e-4f);

    // A zoom alone does not recompute them; a move of the border sprite does.
    camera->orthographicSize = 2;
    Run(1);
    EXPECT_NEAR(observe->_maxBorders.x, 11.6f, 1e-4f);
    bordersSprite->transform().SetPosition({5, 0, 0});
    Run(1);
    // The sprite's right edge is now 5 + 20 = 25, and half the view at size 2 is 2 x 16/9, about
    // 3.56, which leaves about 19.44.
    EXPECT_NEAR(observe->_maxBorders.x, 25 - 2 * camera->aspect() * 2 / 2 - 2, 1e-4f);
    // The size goes back before the sprite does, because only the sprite's move recomputes the
    // borders; in the other order they would keep the view of size 2.
    camera->orthographicSize = 3.6f;
    bordersSprite->transform().SetPosition({0, 0, 0});
    Run(1);

    // A long pan stops at the border; every placement puts the camera at depth -10.
    camera->transform().SetPosition({0, 0, -7});
    PressPx({1200, 700});
    MovePx({0, 0}, 4);  // 12 x 7 units: past the border
    Release();
    EXPECT_NEAR(CamX(), 11.6f, 1e-4f);
    EXPECT_NEAR(CamY(), 4.4f, 1e-4f);
    EXPECT_EQ(camera->transform().position().z, -10);
}

TEST_F(ObserveTest, TheStartsPressIsReleasedAtOnceAndAStillPointerDoesNotPan) {
    InputBackend::SetPointerPosition({300, 200});
    Run(1);
    EXPECT_FALSE(observe->_beginPressViewportPos.has_value()) << "the press of the start is released";
    EXPECT_EQ(observe->_acceleration, 0);
    EXPECT_NEAR(CamX(), 0, 1e-5f);

    PressPx({640, 360});
    ASSERT_TRUE(observe->_beginPressViewportPos.has_value());
    MovePx({640.8f, 360}, 1);  // 0.008 world units
    EXPECT_FALSE(observe->IsScrollingNow);
    EXPECT_NEAR(CamX(), 0, 1e-6f) << "moves of 0.01 or less do not pan";
    Release();
    // The release pans by the 0.8 pixels that were too small to pan while the button was held.
    EXPECT_NEAR(CamX(), -0.008f, 1e-4f) << "the release makes the one pan step";
    EXPECT_FALSE(observe->IsScrollingNow);
}

TEST_F(ObserveTest, PanningKeepsTheGrabbedPointUnderThePointer) {
    PressPx({640, 360});
    MovePx({540, 310}, 5);
    EXPECT_TRUE(observe->IsScrollingNow);
    EXPECT_NEAR(CamX(), 1.0f, 1e-4f);
    EXPECT_NEAR(CamY(), 0.5f, 1e-4f);
    // The press was on the screen centre, world (0, 0). After the pan the pointer's new pixel must
    // still map to that point.
    const Vector2 grabbed = Vector2(camera->ScreenToWorldPoint(Input::mousePosition()));
    EXPECT_NEAR(grabbed.x, 0, 1e-4f);
    EXPECT_NEAR(grabbed.y, 0, 1e-4f);
    Release();
    EXPECT_FALSE(observe->IsScrollingNow);
}

TEST_F(ObserveTest, AFlickCoastsOnWithDecayingSpeed) {
    struct Case {
        const char* what;
        int frames;    // from the press to the release, 1/60 s each
        float pixels;  // pointer movement to the right
        float speed;
    };
    const Case cases[] = {
        {"half a screen in 0.1 s", 6, 640, 10},
        {"the same over 0.3 s", 18, 640, 0},
        {"under 0.1 viewport units", 6, 115, 0},
    };
    for (const Case& c : cases) {
        // Starting at x = 5, the 6.4 unit pan and the coasting after it end near -2.2, far from
        // the border at -11.6 that would cut the steps short.
        camera->transform().SetPosition({5, 0, -10});
        PressPx({300, 360});
        // The press has already used one frame, so frames - 1 are left for the movement.
        MovePx({300 + c.pixels, 360}, c.frames - 1);
        Release();
        EXPECT_NEAR(observe->_acceleration, c.speed, 1e-3f) << c.what;
        if (c.speed == 0) continue;
        EXPECT_NEAR(observe->_swipeDirection.x, -1, 1e-5f) << "against the pointer's movement";
        std::vector<float> steps;
        for (int i = 0; i < 40; ++i) {
            const float before = CamX();
            Run(1);
            // Frames without movement are left out, so the size of the list is the number of
            // coasting steps.
            if (CamX() != before) steps.push_back(CamX() - before);
        }
        // The speed is 10 x 0.8^n: about 0.225 at n = 17, which still moves, and 0.18 at n = 18,
        // which does not. That makes 18 steps, the first of 10/60 units.
        ASSERT_EQ(steps.size(), 18u) << c.what << ": it stops once the speed is 0.2 or less";
        EXPECT_NEAR(steps[0], -10.0f / 60.0f, 1e-4f);
        for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_NEAR(steps[i] / steps[i - 1], 0.8f, 1e-3f);
    }
}

TEST_F(ObserveTest, PressesOverTheInterfaceDoNotPanUntilThePointerLeavesIt) {
    MakeOverlayPanel();
    Run(1);
    PressPx({1180, 360});
    MovePx({1100, 360}, 4);
    EXPECT_NEAR(CamX(), 0, 1e-5f);
    EXPECT_FALSE(observe->IsScrollingNow);
    MovePx({900, 360}, 1);  // off the panel: the press starts here
    EXPECT_NEAR(CamX(), 0, 1e-5f);
    MovePx({800, 360}, 2);
    // Counted from 900, where the pointer left the panel, and not from the press at 1180, which
    // would give 3.8.
    EXPECT_NEAR(CamX(), 1.0f, 1e-4f);
    Release();
}

TEST_F(ObserveTest, OnlyXScrollNeverChangesTheCameraHeight) {
    observe->onlyXScroll = true;
    // A height other than 0, so that a reset to 0 would show as well as a pan.
    camera->transform().SetPosition({0, 1.25f, -10});
    PressPx({300, 200});
    MovePx({700, 500}, 5);
    Release();
    Run(30);  // coasting
    EXPECT_NE(CamX(), 0);
    SceneObject& goal = engine().CreateObject("Goal");
    goal.transform().SetPosition({-3, -3, 0});
    observe->SetTarget(&goal.transform(), 2).SetScriptMoveDelta(0, -1);
    Run(30);
    EXPECT_NE(CamX(), 0);
    EXPECT_FLOAT_EQ(CamY(), 1.25f);
}

TEST_F(ObserveTest, AScriptGlideMovesByAFractionAndAPressCancelsIt) {
    Run(1);
    SceneObject& goal = engine().CreateObject("Goal");
    goal.transform().SetPosition({5, 3, 0});
    CameraObserve& same = observe->SetTarget(&goal.transform(), 2).SetScriptMoveDelta(1, -1);
    EXPECT_EQ(&same, observe);
    Run(1);
    const float t = 2.0f / 60.0f;
    // The goal is (5, 3) plus the delta (1, -1), that is (6, 2). Speed 2 x 1/60 s covers 1/30 of
    // the way in the first frame: 0.2 and about 0.067.
    EXPECT_NEAR(CamX(), 6 * t, 1e-4f);
    EXPECT_NEAR(CamY(), 2 * t, 1e-4f);
    EXPECT_TRUE(observe->isCameraInMoveByScript);
    // Beyond the border the goal is clamped.
    goal.transform().SetPosition({50, 0, 0});
    Run(600);
    EXPECT_NEAR(CamX(), 11.6f, 1e-3f);
    PressPx({640, 360});
    EXPECT_FALSE(observe->isCameraInMoveByScript);
    Release();
}

TEST_F(ObserveTest, EnablingForgetsThePressAndACameraWithoutBordersSaysSoOnce) {
    PressPx({640, 360});
    ASSERT_TRUE(observe->_beginPressViewportPos.has_value());
    observe->EnableDisable(false);
    EXPECT_FALSE(observe->enabled());
    // The button is still down here, so the press is dropped by the enabling and not by a release.
    observe->EnableDisable(true);
    EXPECT_FALSE(observe->_beginPressViewportPos.has_value());
    Release();

    SceneObject& other = engine().CreateObject("Other");
    // Not the main camera, so the fixture's camera keeps that role.
    other.AddComponent<Camera>().isMain = false;
    other.AddComponent<CameraObserve>();
    Run(3);
    EXPECT_EQ(Log::Count(LogLevel::Error, "CameraObserve: no Borders sprite"), 1);
}

// The drag engine's two-step click: the second click of a press that panned the camera does not
// place the item, even though the pointer's world point did not move.
TEST_F(ObserveTest, APanIsNotTheSecondClick) {
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    hat.curDragChildType = Quorvin::ClickChildType::twoPointClick;
    DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
    hat.SetTargetParents({&slot});
    game->isEasy = true;
    Configure();
    Click({-3, 0});
    ASSERT_EQ(game->hitDoubleClick.Get(), &hat);
    Run(30);
    Press({3, 0});
    // The shift is relative to the pointer's current pixel because Press was given a world point.
    // The camera follows by 1 unit, so the pointer is still over (3, 0) when it is released.
    MovePx(Vector2(Input::mousePosition()) + Vector2{-100, 0}, 5);
    ASSERT_TRUE(observe->IsScrollingNow);
    Release();
    EXPECT_EQ(slot.currentHoldedChild.Get(), nullptr) << "a pan";
    // 100 of 1280 pixels is under 0.1 of the viewport, so the release starts no coasting and the
    // camera stays at 1.
    EXPECT_NEAR(CamX(), 1.0f, 1e-3f);
    Run(30);
    // The hat chosen by the first click is still selected after the pan, so a single click is
    // enough to place it.
    Click({3, 0});
    EXPECT_EQ(slot.currentHoldedChild.Get(), &hat) << "a click";
}

}  // namespace
}  // namespace dressup
