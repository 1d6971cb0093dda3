#include "platform/render/Camera.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace dressup {

namespace Screen {
namespace {
// The back end sets it as the window opens and changes; a fresh engine starts at the default.
struct Size {
    int width = 1280;
    int height = 720;
};
Size& S() { return Engine::ModuleState<Size>(); }
}  // namespace

int width() { return S().width; }
int height() { return S().height; }

void SetSize(int w, int h) {
    // A zero-sized window (minimised) must not turn every conversion into a division by zero.
    Size& s = S();
    s.width = std::max(1, w);
    s.height = std::max(1, h);
}
}  // namespace Screen

namespace {
// Every live camera, from construction, so main() scans a handful, not the scene, and knows a
// camera of a scene being loaded before its OnEnable has run.
struct CameraList {
    std::vector<Camera*> list;
};
std::vector<Camera*>& Cameras() { return Engine::ModuleState<CameraList>().list; }

void Forget(Camera* c) {
    auto& l = Cameras();
    l.erase(std::remove(l.begin(), l.end(), c), l.end());
}

// Half extents of the view in world units; a collapsed size is kept tiny but non-zero so the
// inverse conversions stay finite.
float HalfHeight(const Camera& c) { return std::max(c.orthographicSize, 1e-6f); }
}  // namespace

Camera::Camera() { Cameras().push_back(this); }

Camera::~Camera() { Forget(this); }

Camera* Camera::main() {
    Camera* best = nullptr;
    for (Camera* c : Cameras()) {
        // Not isActiveAndEnabled(): that waits for OnEnable, which runs in file order.
        if (!c->isMain || !c->enabled() || c->isDestroying()) continue;
        const SceneObject& o = c->sceneObject();
        if (!o.activeInHierarchy() || o.isLoading()) continue;
        if (!best || c->sceneObject().creationIndex() < best->sceneObject().creationIndex()) best = c;
    }
    return best;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

float Camera::UnitsPerPixel() const { return 2 * HalfHeight(*this) / static_cast<float>(Screen::height()); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const Vector3 cam = transform().position();
    const float upp = UnitsPerPixel();
    return {cam.x + (screen.x - static_cast<float>(Screen::width()) * 0.5f) * upp, cam.y + (screen.y - static_cast<float>(Screen::height()) * 0.5f) * upp,
            cam.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 cam = transform().position();
    const float upp = UnitsPerPixel();
    return {(world.x - cam.x) / upp + static_cast<float>(Screen::width()) * 0.5f, (world.y - cam.y) / upp + static_cast<float>(Screen::height()) * 0.5f,
            world.z - cam.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    return {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()), screen.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(Screen::width()), viewport.y * static_cast<float>(Screen::height()),
            viewport.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    // Straight from viewport units, so no pixel rounding of the screen size creeps in.
    const Vector3 cam = transform().position();
    const float h = HalfHeight(*this), w = h * aspect();
    return {cam.x + (viewport.x * 2 - 1) * w, cam.y + (viewport.y * 2 - 1) * h, cam.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Vector3 cam = transform().position();
    const float h = HalfHeight(*this), w = h * aspect();
    return {((world.x - cam.x) / w + 1) * 0.5f, ((world.y - cam.y) / h + 1) * 0.5f, world.z - cam.z};
}

Affine2 Camera::WorldToTopLeftScreen() const {
    const Vector3 cam = transform().position();
    const float ppu = 1 / UnitsPerPixel();
    const float halfW = static_cast<float>(Screen::width()) * 0.5f, halfH = static_cast<float>(Screen::height()) * 0.5f;
    // x: (wx - cx) * ppu + W/2;  y (down): H/2 - (wy - cy) * ppu.
    return {ppu, 0, 0, -ppu, halfW - cam.x * ppu, halfH + cam.y * ppu};
}

Rect Camera::WorldViewRect() const {
    const Vector3 cam = transform().position();
    const float h = HalfHeight(*this), w = h * aspect();
    return {cam.x - w, cam.y - h, 2 * w, 2 * h};
}

}  // namespace dressup
