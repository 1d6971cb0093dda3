/*
 * Pans the camera once per frame, after the updates: first the allowed range is refreshed if
 * Borders changed, then the pointer is handled, then the scripted glide. PressStart records the
 * grabbed point, PanStep moves the camera while the button is held, and the release turns the
 * travel into a coasting speed. _beginPressViewportPos doubles as the flag that a press is
 * tracked. A new press on the scene ends a glide.
 */
#include "camera/CameraObserve.h"

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"

using namespace dressup;

namespace {

constexpr float kCameraDepth = -10;
constexpr float kPanThreshold = 0.01f;    // world units the grabbed point must move to pan
constexpr float kFlickDistance = 0.1f;    // viewport units
constexpr float kFlickTime = 0.25f;       // seconds
constexpr float kCoastMinSpeed = 0.2f;

// Lower bound first, so a range turned inside out (a view wider than the borders) yields the
// minimum below it and the maximum everywhere else.
float ClampRange(float v, float lo, float hi) {
    if (v < lo) return lo;
    if (v > hi) return hi;
    return v;
}

}  // namespace

void CameraObserve::OnCreate() { instance = this; }

void CameraObserve::OnStart() {
    _camera = GetComponent<Camera>();
    if (!CanWork()) return;
    CalculateBorders();
    // Tracks a press even with no button down: the first pass then takes the release branch, whose
    // PanStep brings the camera inside the range and to its fixed depth.
    PressStart();
}

bool CameraObserve::CanWork() {
    if (_camera && Borders) return true;
    if (!reported_) {
        reported_ = true;
        Log::Error(std::string("CameraObserve: ") + (!_camera ? "no Camera on this object" : "no Borders sprite") +
                       "; the camera is not panned",
                   this);
    }
    return false;
}

void CameraObserve::CalculateBorders() {
    if (!_camera || !Borders) return;
    const Bounds b = Borders->bounds();
    const Vector2 c{b.center.x, b.center.y};
    const Vector3 size = b.Size();
    const float h = 2 * _camera->orthographicSize;
    const float w = 2 * _camera->aspect() * _camera->orthographicSize;
    // The centre stays half a view plus the offset away from each edge. A sprite 30 wide centred
    // at 0, a view 16 wide and offsets of 2 give x from -15 + 8 + 2 = -5 to 15 - 8 - 2 = 5.
    _minBorders = {c.x - size.x / 2 + w / 2 + LeftOffset, c.y - size.y / 2 + h / 2 + DownOffset};
    _maxBorders = {c.x + size.x / 2 - w / 2 - RightOffset, c.y + size.y / 2 - h / 2 - UpOffset};
    // OnAfterFrame compares only this version, so after changing an offset or the zoom, call
    // CalculateBorders.
    bordersVersion_ = Borders->transform().version();
}

Vector2 CameraObserve::PointerWorld() const { return Vector2(_camera->ScreenToWorldPoint(Input::mousePosition())); }

Vector2 CameraObserve::PointerViewport() const {
    return Vector2(_camera->ScreenToViewportPoint(Input::mousePosition()));
}

void CameraObserve::PlaceCamera(Vector2 at) {
    Transform& tr = transform();
    const float y = onlyXScroll ? tr.position().y : ClampRange(at.y, _minBorders.y, _maxBorders.y);
    tr.SetPosition({ClampRange(at.x, _minBorders.x, _maxBorders.x), y, kCameraDepth});
}

void CameraObserve::PanStep() {
    // Grabbed at x 3 with the pointer now over x 5, the offset is -2: the camera moves 2 left and
    // the pointer is over 3 again.
    _swipeWord = _beginPressWordPos - PointerWorld();
    PlaceCamera(Vector2(transform().position()) + _swipeWord);
}

void CameraObserve::PressStart() {
    _beginPressViewportPos = PointerViewport();
    _beginPressWordPos = PointerWorld();
    _timeStartSwipe = Time::time();
}

void CameraObserve::OnAfterFrame() {
    if (!CanWork()) return;
    if (Borders->transform().version() != bordersVersion_) CalculateBorders();

    if (!Input::GetMouseButton(0)) {
        if (_beginPressViewportPos) {
            PanStep();
            const Vector2 v = *_beginPressViewportPos - PointerViewport();
            const float elapsed = Time::time() - _timeStartSwipe;
            // Stays 0 for a slow or short drag, which also ends an earlier coast. A travel of 0.2
            // in 0.1 seconds gives 0.2 / 0.1 * 2 = 4.
            float speed = 0;
            // A paused game (no time passed) has no flick speed.
            if (v.Length() >= kFlickDistance && elapsed <= kFlickTime && elapsed > 0) speed = v.Length() / elapsed * 2;
            _acceleration = speed;
            _swipeDirection = v.Normalized();
            _beginPressViewportPos.reset();
            IsScrollingNow = false;
        } else if (UseInertia && _acceleration > kCoastMinSpeed) {
            // With the factor 0.8, a speed of 4 coasts for 14 frames before it is no longer above
            // the minimum.
            const Vector2 step = _swipeDirection * _acceleration * Time::deltaTime();
            _acceleration *= InertiaReduse;
            PlaceCamera(Vector2(transform().position()) + step);
        }
    } else if (!EventSystem::IsPointerOverGameObject()) {
        // While a tracked press passes over the interface neither branch runs, so the pan pauses
        // without ending.
        if (_beginPressViewportPos) {
            if (Vector2::Distance(_beginPressWordPos, PointerWorld()) > kPanThreshold) {
                // Stays true until the release, even while the pointer rests, so a pan does not
                // turn back into a click.
                IsScrollingNow = true;
                PanStep();
            }
        } else {
            isCameraInMoveByScript = false;
            PressStart();
        }
    }

    if (isCameraInMoveByScript && target) {
        const Vector3 cur = transform().position();
        const Vector3 t = target->position();
        const float y = onlyXScroll ? cur.y : ClampRange(t.y + scriptDeltaY, _minBorders.y, _maxBorders.y);
        const Vector3 goal{ClampRange(t.x + scriptDeltaX, _minBorders.x, _maxBorders.x), y, kCameraDepth};
        // Each frame covers a share of the remaining way, so the glide slows near its goal.
        // Arrival does not clear the flag: the camera keeps following the target until a press on
        // the scene.
        transform().SetPosition(Vector3::Lerp(cur, goal, Time::deltaTime() * speedScriptMove));
    }
}

void CameraObserve::EnableDisable(bool _enable) {
    SetEnabled(_enable);
    if (_enable) _beginPressViewportPos.reset();
}

CameraObserve& CameraObserve::SetTarget(Transform* _target, float _speed) {
    target = _target;
    speedScriptMove = _speed;
    isCameraInMoveByScript = true;
    return *this;
}

CameraObserve& CameraObserve::SetScriptMoveDelta(float _x, float _y) {
    scriptDeltaX = _x;
    scriptDeltaY = _y;
    return *this;
}
