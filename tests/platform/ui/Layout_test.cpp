#include <gtest/gtest.h>

#include "platform/physics2d/Physics2D.h"
#include "platform/services/PressPoint.h"
#include "UiTestSupport.h"

namespace dressup {
namespace {

using test::UiTest;

void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.width, want.width, 0.01f);
    EXPECT_NEAR(got.height, want.height, 0.01f);
}

// A 1280x720 layout on other screens: corner, centre, edge stretch and full stretch elements.
TEST_F(UiTest, RectTransformsFollowAnchorsOnEveryScreen) {
    struct Case {
        const char* what;
        int w, h;
        UiScaleMode mode;
        float match;
        Rect corner, centre, bottomBar, full;
    };
    // corner: top-right anchor and pivot, 100x50, 10 units in. centre: 200x100.
    // bottomBar: stretched along the bottom edge, 10 units short each side, 80 high.
    // full: stretched over the canvas, 20 units in on every side.
    const Case cases[] = {
        {"reference screen", 1280, 720, UiScaleMode::ScaleWithScreenSize, 0,
         {1170, 660, 100, 50}, {540, 310, 200, 100}, {10, 0, 1260, 80}, {20, 20, 1240, 680}},
        {"larger 16:9, scaled 1.5", 1920, 1080, UiScaleMode::ScaleWithScreenSize, 0,
         {1755, 990, 150, 75}, {810, 465, 300, 150}, {15, 0, 1890, 120}, {30, 30, 1860, 1020}},
        {"4:3 matching width, scale 0.625", 800, 600, UiScaleMode::ScaleWithScreenSize, 0,
         {800 - 6.25f - 62.5f, 600 - 6.25f - 31.25f, 62.5f, 31.25f}, {337.5f, 268.75f, 125, 62.5f},
         {6.25f, 0, 787.5f, 50}, {12.5f, 12.5f, 775, 575}},
        {"4:3 matching height, scale 600/720", 800, 600, UiScaleMode::ScaleWithScreenSize, 1,
         {800 - 25.0f / 3 - 250.0f / 3, 600 - 25.0f / 3 - 125.0f / 3, 250.0f / 3, 125.0f / 3},
         {400 - 250.0f / 3, 300 - 125.0f / 3, 500.0f / 3, 250.0f / 3},
         {25.0f / 3, 0, 800 - 50.0f / 3, 200.0f / 3}, {50.0f / 3, 50.0f / 3, 800 - 100.0f / 3, 600 - 100.0f / 3}},
        {"constant pixel size", 1920, 1080, UiScaleMode::ConstantPixelSize, 0,
         {1810, 1020, 100, 50}, {860, 490, 200, 100}, {10, 0, 1900, 80}, {20, 20, 1880, 1040}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Screen::SetSize(c.w, c.h);
        Canvas& canvas = MakeCanvas("Canvas");
        canvas.uiScaleMode = c.mode;
        canvas.matchWidthOrHeight = c.match;
        Transform& root = canvas.transform();
        RectTransform& corner = MakeRect("Corner", root, {100, 50}, {-10, -10}, {1, 1}, {1, 1}, {1, 1});
        RectTransform& centre = MakeRect("Centre", root, {200, 100});
        RectTransform& bar = MakeRect("Bar", root, {-20, 80}, {}, {0, 0}, {1, 0}, {0.5f, 0});
        RectTransform& full = MakeRect("Full", root, {-40, -40}, {}, {0, 0}, {1, 1});
        ExpectRect(corner.ScreenRect(), c.corner);
        ExpectRect(centre.ScreenRect(), c.centre);
        ExpectRect(bar.ScreenRect(), c.bottomBar);
        ExpectRect(full.ScreenRect(), c.full);
        Destroy(canvas.sceneObject());
        Run(1);
    }
}

TEST_F(UiTest, NestedRectsLayOutInsideTheirParentAndFollowAScreenResize) {
    Canvas& canvas = MakeCanvas("Canvas");
    // A 400-wide panel on the left edge, full height; a button in its bottom-left corner.
    RectTransform& panel = MakeRect("Panel", canvas.transform(), {400, 0}, {0, 0}, {0, 0}, {0, 1}, {0, 0.5f});
    RectTransform& button = MakeRect("Button", panel.transform(), {80, 40}, {10, 10}, {0, 0}, {0, 0}, {0, 0});
    ExpectRect(panel.ScreenRect(), {0, 0, 400, 720});
    ExpectRect(button.ScreenRect(), {10, 10, 80, 40});
    Screen::SetSize(1000, 500);
    ExpectRect(panel.ScreenRect(), {0, 0, 400, 500});
    // The transform follows the layout: an overlay canvas's world positions are screen points.
    EXPECT_NEAR(button.transform().position().x, 10, 0.01f);
    EXPECT_NEAR(button.transform().position().y, 10, 0.01f);
}

TEST_F(UiTest, MovingTheTransformDirectlyMovesTheRect) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& img = *MakeImage("Cover", canvas.transform(), {10000, 10000}).sceneObject().GetComponent<RectTransform>();
    // Placed with its centre on the bottom-left corner of the screen.
    img.transform().SetPosition({0, 0, 0});
    ExpectRect(img.ScreenRect(), {-5000, -5000, 10000, 10000});
    EXPECT_NEAR(img.anchoredPosition.x, -640, 0.01f);
    // Later layout changes keep working from the adopted position.
    img.anchoredPosition.x += 100;
    ExpectRect(img.ScreenRect(), {-4900, -5000, 10000, 10000});
}

TEST_F(UiTest, ScriptedPressesAimAtTheCentreOfTheElement) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& b = MakeRect("ButtonNextLevel", canvas.transform(), {100, 60}, {-70, 50}, {1, 0}, {1, 0}, {0.5f, 0.5f});
    const auto p = PressPoint::ScreenPointOf(b.sceneObject());
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 1210, 0.01f);
    EXPECT_NEAR(p->y, 50, 0.01f);
    Screen::SetSize(1000, 500);
    const auto moved = PressPoint::ScreenPointOf(b.sceneObject());
    ASSERT_TRUE(moved.has_value());
    EXPECT_NEAR(moved->x, 930, 0.01f);
}

TEST_F(UiTest, CameraCanvasCoversTheViewAndWorldCanvasFollowsTheCamera) {
    SceneObject& camObj = engine().CreateObject("Main Camera");
    camObj.transform().SetPosition({3, 1, -10});
    Camera& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 3.6f;  // 100 pixels per unit on a 720-high screen

    Canvas& camCanvas = MakeCanvas("CamCanvas");
    camCanvas.renderMode = RenderMode::ScreenSpaceCamera;
    camCanvas.worldCamera = &cam;
    RectTransform& corner = MakeRect("Corner", camCanvas.transform(), {100, 50}, {0, 0}, {0, 0}, {0, 0}, {0, 0});
    ExpectRect(corner.ScreenRect(), {0, 0, 100, 50});

    Canvas& world = MakeCanvas("WorldCanvas");
    world.renderMode = RenderMode::WorldSpace;
    RectTransform& wr = *world.sceneObject().GetComponent<RectTransform>();
    wr.sizeDelta = {2, 1};
    world.transform().SetPosition({3, 1, 0});  // the camera's centre
    ExpectRect(wr.ScreenRect(), {540, 310, 200, 100});
    camObj.transform().SetPosition({4, 1, -10});
    ExpectRect(wr.ScreenRect(), {440, 310, 200, 100});
}

}  // namespace
}  // namespace dressup

namespace dressup {
namespace {

// Nothing asks the interface where it is: the frame itself lays it out, in every mode, so the
// colliders on its elements follow the camera.
TEST_F(UiTest, AColliderOnACameraCanvasFollowsTheCameraWithoutAnyQuery) {
    SceneObject& camObj = engine().CreateObject("Main Camera");
    camObj.transform().SetPosition({0, 0, -10});
    Camera& cam = camObj.AddComponent<Camera>();
    cam.orthographicSize = 3.6f;  // 100 pixels per unit on a 720-high screen
    Canvas& canvas = MakeCanvas("CamCanvas", 0, false);
    canvas.renderMode = RenderMode::ScreenSpaceCamera;
    canvas.worldCamera = &cam;
    canvas.planeDistance = 5;
    RectTransform& centre = MakeRect("Centre", canvas.transform(), {100, 100});
    BoxCollider2D& box = centre.sceneObject().AddComponent<BoxCollider2D>();
    box.size = {100, 100};
    Run(1);
    ASSERT_EQ(&box, Physics2D::OverlapPoint({0, 0}));

    camObj.transform().SetPosition({5, 2, -10});
    Run(1);
    EXPECT_EQ(&box, Physics2D::OverlapPoint({5, 2})) << "the element stays where the camera was";
    EXPECT_EQ(nullptr, Physics2D::OverlapPoint({0, 0}));
}

}  // namespace
}  // namespace dressup
