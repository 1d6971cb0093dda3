/*
 * Checks Camera's conversions between world, viewport and screen points, the choice of
 * Camera::main and the limits of Screen. The expected values come from the orthographic view
 * itself: orthographicSize is half the view's height in world units, and half its width is that
 * times the aspect ratio. Viewport points run from 0 to 1, screen points are in pixels from the
 * bottom left, and z carries the distance in front of the camera. Tests that set no screen size
 * work with the 1280 x 720 that the last test confirms as the starting value.
 */
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// One tolerance for pixels and world units alike; tighter checks below give their own.
constexpr float kEps = 1e-3f;

// Compares each axis on its own, so a failure names the axis and the others are still checked.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, kEps) << what << " x";
    EXPECT_NEAR(got.y, want.y, kEps) << what << " y";
    EXPECT_NEAR(got.z, want.z, kEps) << what << " z";
}

class CameraTest : public EngineTest {
protected:
    // Leaves isMain at its default, which is enough for the camera to be picked as main; a test
    // that wants otherwise must clear it.
    Camera& MakeCamera(Vector3 pos, float size, const std::string& name = "Main Camera") {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(pos);
        Camera& c = o.AddComponent<Camera>();
        c.orthographicSize = size;
        return c;
    }
};

// One screen size with one camera. The cameras sit at negative z, so the plane z = 0 lies in front
// of them.
struct ViewCase {
    int width, height;
    Vector3 cameraPos;
    float size;
};

// For the first view, 7.2 units of height fill 720 pixels, so a pixel is 0.01 units and the half
// width is 3.6 x 1280 / 720 = 6.4.
const ViewCase kViews[] = {
    {1280, 720, {0, 0, -10}, 3.6f},
    {1280, 720, {4.5f, -2, -10}, 5},
    {1024, 768, {0, 0, -10}, 3.6f},     // 4:3
    {720, 1280, {1, 1, -5}, 2},         // portrait
    {1000, 1000, {-3, 7, -1}, 0.5f},    // square
};

TEST_F(CameraTest, ViewportCornersAreTheScreenCornersAndTheEdgesOfTheView) {
    for (const ViewCase& v : kViews) {
        Screen::SetSize(v.width, v.height);
        Camera& cam = MakeCamera(v.cameraPos, v.size);
        const std::string label = std::to_string(v.width) + "x" + std::to_string(v.height);
        const float halfW = v.size * v.width / static_cast<float>(v.height);
        const Vector3 bottomLeft{v.cameraPos.x - halfW, v.cameraPos.y - v.size, 0};
        const Vector3 topRight{v.cameraPos.x + halfW, v.cameraPos.y + v.size, 0};
        // Distance from the camera to the plane z = 0, for example 10 for a camera at z = -10.
        // Passing it as z makes the viewport corners land on that plane.
        const float depth = -v.cameraPos.z;

        EXPECT_NEAR(cam.aspect(), v.width / static_cast<float>(v.height), 1e-5f) << label;
        ExpectNear(cam.ViewportToWorldPoint({0, 0, depth}), bottomLeft, label + " viewport 0,0");
        ExpectNear(cam.ViewportToWorldPoint({1, 1, depth}), topRight, label + " viewport 1,1");
        // Between viewport and screen only x and y are scaled; z passes through, here as 0.
        ExpectNear(cam.ViewportToScreenPoint({1, 1, 0}), {float(v.width), float(v.height), 0}, label);
        ExpectNear(cam.ScreenToViewportPoint({float(v.width), float(v.height), 0}), {1, 1, 0}, label);
        ExpectNear(cam.WorldToScreenPoint(bottomLeft), {0, 0, depth}, label + " bottom-left on screen");
        ExpectNear(cam.WorldToScreenPoint(topRight), {float(v.width), float(v.height), depth}, label);
        ExpectNear(cam.WorldToViewportPoint(topRight), {1, 1, depth}, label + " top-right in viewport");
        ExpectNear(cam.WorldToViewportPoint({v.cameraPos.x, v.cameraPos.y, 0}), {0.5f, 0.5f, depth}, label);
        EXPECT_NEAR(cam.UnitsPerPixel(), 2 * v.size / v.height, 1e-6f) << label;
        const Rect view = cam.WorldViewRect();
        EXPECT_NEAR(view.x, bottomLeft.x, kEps) << label;
        EXPECT_NEAR(view.width, 2 * halfW, kEps) << label;
        // The camera is removed and a frame run before the next view, since each pass creates
        // another object of the same name.
        Destroy(cam.sceneObject());
        Run(1);
    }
}

TEST_F(CameraTest, ScreenWorldScreenRoundTripsKeepThePointAndItsDepth) {
    // Different depths, and points outside the screen such as (-40, 900): the conversions must
    // extend past the edges and not clamp, or the round trip would lose the point.
    const Vector3 screens[] = {{0, 0, 10}, {640, 360, 10}, {17.5f, 700, 3}, {1279, 1, 0.5f}, {-40, 900, 10}};
    for (const ViewCase& v : kViews) {
        Screen::SetSize(v.width, v.height);
        Camera& cam = MakeCamera(v.cameraPos, v.size);
        for (Vector3 s : screens) {
            const Vector3 w = cam.ScreenToWorldPoint(s);
            // With a camera at z = -10, a screen z of 3 gives world z = -7.
            EXPECT_NEAR(w.z, v.cameraPos.z + s.z, kEps) << "depth becomes world z in front of the camera";
            ExpectNear(cam.WorldToScreenPoint(w), s, "screen round trip");
            ExpectNear(cam.ViewportToScreenPoint(cam.WorldToViewportPoint(w)), s, "through the viewport");
            ExpectNear(cam.ViewportToWorldPoint(cam.ScreenToViewportPoint(s)), w, "viewport to world");
        }
        Destroy(cam.sceneObject());
        Run(1);
    }
}

// No frame runs between the changes, so the conversions must use the camera's current position and
// size and not values kept from an earlier frame.
TEST_F(CameraTest, MovingTheCameraOrZoomingChangesTheWorldUnderAScreenPoint) {
    Camera& cam = MakeCamera({0, 0, -10}, 3.6f);
    const Vector3 corner{1280, 720, 10};
    ExpectNear(cam.ScreenToWorldPoint(corner), {6.4f, 3.6f, 0}, "start");
    cam.transform().SetPosition({2, 1, -10});
    ExpectNear(cam.ScreenToWorldPoint(corner), {8.4f, 4.6f, 0}, "moved");
    cam.orthographicSize = 1.8f;
    // Half the size halves the view around the camera: 2 + 3.2 = 5.2 and 1 + 1.8 = 2.8.
    ExpectNear(cam.ScreenToWorldPoint(corner), {5.2f, 2.8f, 0}, "zoomed in");
}

// 600 pixels for 5 units is 120 pixels per unit. World (0, 0) is 3.5 units above the bottom edge,
// so its y is 420 from the bottom and 180 from the top.
TEST_F(CameraTest, TopLeftScreenTransformFlipsYAndAgreesWithWorldToScreen) {
    Screen::SetSize(800, 600);
    Camera& cam = MakeCamera({3, -1, -10}, 2.5f);
    const Affine2 m = cam.WorldToTopLeftScreen();
    const Vector2 worlds[] = {{3, -1}, {0, 0}, {6.3f, 1.5f}, {-0.3f, -3.5f}};
    for (Vector2 w : worlds) {
        const Vector3 s = cam.WorldToScreenPoint(Vector3{w.x, w.y, 0});
        const Vector2 t = m.Apply(w);
        EXPECT_NEAR(t.x, s.x, kEps);
        EXPECT_NEAR(t.y, 600 - s.y, kEps) << "top-left origin is the bottom-left origin flipped";
    }
    // The view's top-left world corner is pixel (0, 0).
    const Vector2 topLeft = m.Apply({3 - 2.5f * 800 / 600.0f, -1 + 2.5f});
    EXPECT_NEAR(topLeft.x, 0, kEps);
    EXPECT_NEAR(topLeft.y, 0, kEps);
}

// There is no Run until the end, so each change to a flag, an active state or the set of cameras
// must show in the very next call of main().
TEST_F(CameraTest, MainIsTheEarliestActiveEnabledCameraMarkedMain) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera& notMain = MakeCamera({}, 1, "NotMain");
    notMain.isMain = false;
    EXPECT_EQ(Camera::main(), nullptr) << "a camera without isMain is never main";
    Camera& first = MakeCamera({}, 1, "First");
    Camera& second = MakeCamera({}, 1, "Second");
    EXPECT_EQ(Camera::main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera::main(), &second) << "disabled";
    first.SetEnabled(true);
    EXPECT_EQ(Camera::main(), &first) << "creation order, not enable order";
    first.sceneObject().SetActive(false);
    EXPECT_EQ(Camera::main(), &second) << "inactive object";
    Destroy(second.sceneObject());
    // The first camera is still inactive and the other is not marked main, so nothing can take
    // over.
    EXPECT_EQ(Camera::main(), nullptr) << "a destroyed camera stops being main at once";
    Run(1);
    EXPECT_EQ(Camera::main(), nullptr);
}

// Reads the main camera as the drag engine does, in OnCreate.
class MainCameraProbe : public Component {
public:
    Camera* seen = nullptr;
    // Tells a probe whose OnCreate never ran from one that ran and found no main camera; `seen` is
    // null in both cases.
    bool asked = false;
    void OnCreate() override {
        asked = true;
        seen = Camera::main();
    }
};

// The "Before" probe comes ahead of the camera in the file, so its OnCreate sees the camera only
// if loading makes cameras known before it runs OnCreate. The inactive camera comes earlier than
// the main one and must be passed over.
TEST_F(CameraTest, MainIsKnownInOnCreateWhateverTheOrderInTheSceneFile) {
    // The scene text names component types by string, so both must be registered before it is
    // loaded.
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<MainCameraProbe>("MainCameraProbe");
    ASSERT_TRUE(LoadSceneText(R"({"objects": [
        {"name": "Before", "components": [{"type": "MainCameraProbe"}]},
        {"name": "Off", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Main Camera", "components": [{"type": "Camera"}]},
        {"name": "After", "components": [{"type": "MainCameraProbe"}]}]})",
                              "Probe"));
    Camera* cam = engine().FindObject("Main Camera")->GetComponent<Camera>();
    for (const char* name : {"Before", "After"}) {
        auto* probe = engine().FindObject(name)->GetComponent<MainCameraProbe>();
        ASSERT_TRUE(probe->asked) << name;
        EXPECT_EQ(probe->seen, cam) << name;
    }
    EXPECT_EQ(Camera::main(), cam);
}

TEST_F(CameraTest, ScreenSizeIsSettableAndNeverZero) {
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::height(), 720);
    // Zero and negative sizes are both raised to 1, so that width and height can be used as
    // divisors.
    Screen::SetSize(0, -5);
    EXPECT_EQ(Screen::width(), 1);
    EXPECT_EQ(Screen::height(), 1);
    Camera& cam = MakeCamera({}, 0);  // a collapsed zoom as well
    const Vector3 w = cam.ScreenToWorldPoint({1, 1, 0});
    const Vector3 s = cam.WorldToScreenPoint({5, 5, 0});
    // With a view height of 0, a plain division by the view's size would give infinity or NaN; the
    // results need only be finite, and no particular value is expected.
    EXPECT_TRUE(std::isfinite(w.x) && std::isfinite(s.x) && std::isfinite(cam.WorldToViewportPoint({5, 5, 0}).y));
}

}  // namespace
