/*
 * Follows the primary pointer frame by frame and turns it into events. OnFrame opens a press, Held
 * looks for a direction while the button is down, and Released reports the release and then a
 * possible click. currentPos and activeInput carry the press between these steps, while
 * _clickTimer runs on across presses to tell double clicks from single ones.
 */
#include "ui/Swipe.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/services/Input.h"

namespace Quorvin {

using namespace dressup;

namespace {

constexpr float kMinMove = 10;         // pixels before a movement has a direction
constexpr float kClickDistance = 0.1f; // world units between press and release
constexpr float kDoubleClick = 0.3f;   // seconds
constexpr float kPi = 3.1415927f;

}  // namespace

float Swipe::RadToDegree(float radius) { return radius * 180.0f / kPi; }

// The slope alone cannot tell opposite movements apart: (20, 20) and (-20, -20) both give 45
// degrees. Classify therefore also looks at the signs of dx and dy.
float Swipe::GetAngle(Vector3 form, Vector3 to) { return RadToDegree(std::atan((to.y - form.y) / (to.x - form.x))); }

Swipe::Direction Swipe::Classify(float dx, float dy, float a, float R, float L) {
    // With R = 45, a move of (20, 5) has an angle of about 14 and is Right, while (20, 40) has
    // about 63 and is Up.
    if (dx > kMinMove) {
        if (-R < a && a < R) return Direction::Right;
        if (a >= 90 - R) return Direction::Up;
        if (a <= -(90 - R)) return Direction::Down;
    } else if (dx < -kMinMove) {
        if (-L < a && a < L) return Direction::Left;
        if (a >= 90 - L) return Direction::Down;
        if (a <= -(90 - L)) return Direction::Up;
    } else if (dy > kMinMove) {
        // Here the sideways part is within kMinMove and only its sign is used: (5, 20) has an
        // angle of about 76, which is Up when R = 45.
        if (dx > 0) {
            if (a <= 90 && a > R) return Direction::Up;
            if (-R <= a && a <= R) return Direction::Right;
        } else if (dx < 0) {
            if (-89 <= a && a < -(90 - R)) return Direction::Up;
            if (a >= -L) return Direction::Left;
        }
    } else if (dy < -kMinMove) {
        if (dx > 0) {
            if (-89 < a && a < -(90 - R)) return Direction::Down;
            if (a >= -R) return Direction::Right;
        } else if (dx < 0) {
            if (a < 89 && a > L) return Direction::Down;
            if (a <= L) return Direction::Left;
        }
    }
    // Narrow sensitivities leave gaps: with R = 30, a move of (20, 20) at 45 degrees is neither
    // under 30 nor at least 60. The press stays open, so further movement can still give a
    // direction.
    return Direction::None;
}

void Swipe::OnFrame() {
    _clickTimer += Time::deltaTime();
    if (Input::GetMouseButtonDown(0)) {
        const Vector3 p = Input::mousePosition();
        currentPos = {p.x, p.y};
        activeInput = true;
        OnSwipeMouseDown.Invoke({p.x, p.y, 0});
    }
    if (Input::GetMouseButton(0) && activeInput) Held();
    if (Input::GetMouseButtonUp(0)) Released();
}

void Swipe::Held() {
    const Vector3 p = Input::mousePosition();
    const Vector3 p0{currentPos.x, currentPos.y, 0};
    const float dx = p.x - p0.x, dy = p.y - p0.y;
    switch (Classify(dx, dy, GetAngle(p0, p), rightAngleSens, leftAngleSens)) {
        case Direction::None: return;
        // The press is closed before the event goes out, so later frames of the same press cannot
        // raise a second direction.
        case Direction::Up: activeInput = false; OnSwipeUp.Invoke(); break;
        case Direction::Down: activeInput = false; OnSwipeDown.Invoke(); break;
        case Direction::Left: activeInput = false; OnSwipeLeft.Invoke(); break;
        case Direction::Right: activeInput = false; OnSwipeRight.Invoke(); break;
    }
}

void Swipe::Released() {
    activeInput = false;
    const Vector3 p = Input::mousePosition();
    OnSwipeMouseUP.Invoke(p);
    Camera* cam = Camera::main();
    if (!cam) return;  // no world to measure the click in
    const Vector3 from = cam->ScreenToWorldPoint({currentPos.x, currentPos.y, 0});
    const Vector3 to = cam->ScreenToWorldPoint(p);
    if (Vector2::Distance(Vector2(from), Vector2(to)) >= kClickDistance) return;
    const float t = _clickTimer;
    // Reset by double clicks too: clicks after gaps of 1.0, 0.2 and 0.2 s count as single, double,
    // double.
    _clickTimer = 0;
    if (t < kDoubleClick) OnMouseDoubleClick.Invoke(p);
    else OnMouseClickUp.Invoke(p);
}

}  // namespace Quorvin
