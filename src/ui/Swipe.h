// Swipe: turns the primary pointer's movement into gestures on class-level channels: the press,
// the release, at most one of four directions per press, and a click or double click when the
// pointer is released near where it was pressed. Directions come from the angle of the movement,
// with separate sensitivities for rightward and leftward movement.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/event/Event.h"

namespace Quorvin {

class Swipe : public dressup::Component {
public:
    using DoSwipe = dressup::Event<>;
    // Screen position in pixels (z = 0).
    using DoSwipePos = dressup::Event<dressup::Vector3>;

    static inline DoSwipe OnSwipeUp;
    static inline DoSwipe OnSwipeDown;
    static inline DoSwipe OnSwipeLeft;
    static inline DoSwipe OnSwipeRight;
    // The press position.
    static inline DoSwipePos OnSwipeMouseDown;
    // The release position.
    static inline DoSwipePos OnSwipeMouseUP;
    // A single click ended here.
    static inline DoSwipePos OnMouseClickUp;
    // A click within 0.3 s of the previous one.
    static inline DoSwipePos OnMouseDoubleClick;

    // Sensitivities R and L, degrees.
    float rightAngleSens = 45;
    float leftAngleSens = 45;
    // Seconds since the last click.
    float _clickTimer = 0;
    // Where the current press began, screen pixels.
    dressup::Vector2 currentPos;
    // A press is open and has not yet produced a direction.
    bool activeInput = false;

    template <class V> void Fields(V& v) {
        v("rightAngleSens", rightAngleSens);
        v("leftAngleSens", leftAngleSens);
        v("_clickTimer", _clickTimer);
        v("currentPos", currentPos);
        v("activeInput", activeInput);
    }

    void OnFrame() override;

    // Degrees of the line from `form` to `to`, between -90 and 90 (±90 for a vertical line).
    static float GetAngle(dressup::Vector3 form, dressup::Vector3 to);
    static float RadToDegree(float radius);

    // The direction a movement of (dx, dy) pixels at angle `angle` stands for under the
    // sensitivities; None while it is too short or outside every rule.
    enum class Direction { None, Up, Down, Left, Right };
    static Direction Classify(float dx, float dy, float angle, float R, float L);

private:
    void Held();
    void Released();
};

}  // namespace Quorvin
