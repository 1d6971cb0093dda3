// ScrollView: pointer drag, elastic edges, coasting; UIButton's state bookkeeping.
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/ui/UiInternal.h"

namespace dressup {

namespace {
// How far content dragged past an edge by `overStretch` actually moves: less and less the
// further it goes, never more than the view size.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The factor k grows towards 1 but stays below it. With a view of 200, a stretch of 100 gives
    // k = 1 - 1 / 1.275, about 0.216, so the content moves about 43.
    const float k = 1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1);
    return k * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` (seconds to settle ~ smoothTime).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when the elasticity is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2 / smoothTime;
    const float x = omega * dt;
    // Approximates exp(-x) and stays between 0 and 1 for any positive step, so a long frame cannot
    // make the spring blow up.
    const float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // Never overshoot.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = 0;
    }
    return out;
}

// Lets the loops below treat x (0) and y (1) alike; this overload returns a reference so that they
// can also write.
float& Axis(Vector2& v, int i) { return i == 0 ? v.x : v.y; }
float Axis(const Vector2& v, int i) { return i == 0 ? v.x : v.y; }
}  // namespace

// --- UIButton --------------------------------------------------------------------------------

Color UIButton::StateTint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

void UIButton::OnCreate() { UiRegistry::Get(sceneObject()).button = this; }
// A button disabled in mid-press must not come back looking pressed.
void UIButton::OnDisable() { pressed_ = false; }
void UIButton::OnDestroy() { UiRegistry::Forget(&sceneObject(), &UiNode::button, this); }
// Unregisters again for a button destroyed without OnDestroy, so the registry keeps no pointer to
// it; Forget can thus run twice for one button.
UIButton::~UIButton() { UIButton::OnDestroy(); }

// --- ScrollView ------------------------------------------------------------------------------

void ScrollView::OnCreate() { UiRegistry::Get(sceneObject()).scroll = this; }
void ScrollView::OnDestroy() { UiRegistry::Forget(&sceneObject(), &UiNode::scroll, this); }
ScrollView::~ScrollView() { ScrollView::OnDestroy(); }

void ScrollView::OnDisable() {
    // A frozen view stops where it is: the drag ends and nothing coasts on when it thaws.
    dragging_ = false;
    velocity = {};
}

// Null when there is neither a viewport nor a rect transform on this object, so callers must
// check.
RectTransform* ScrollView::ViewRect() {
    if (viewport) return viewport.Get();
    const UiNode* n = UiRegistry::Find(sceneObject());
    return n ? n->rect : nullptr;
}

bool ScrollView::UpdateBounds(Bounds2& view, Bounds2& cb) {
    RectTransform* vr = ViewRect();
    RectTransform* ct = content.Get();
    if (!vr || !ct) return false;
    const Rect v = vr->rect();  // lays out
    view = {{v.x, v.y}, {v.x + v.width, v.y + v.height}};
    if (ct->transform().parent() == &vr->transform()) {
        Rect r;
        Vector2 pivotPos;
        UiLayout::Place(*ct, v, r, pivotPos);
        // r is relative to the content's pivot; adding pivotPos brings it into the view's units.
        cb = {pivotPos + Vector2{r.x, r.y}, pivotPos + Vector2{r.x + r.width, r.y + r.height}};
    } else {
        // Content deeper down: through screen space, around the content's corners.
        const auto corners = ct->GetScreenCorners();
        bool first = true;
        for (const Vector2& s : corners) {
            Vector2 l;
            if (!vr->ScreenPointToLocal(s, l)) return false;
            // The first corner seeds the box, so the caller's initial values do not widen it.
            if (first) cb = {l, l};
            cb.min = {std::min(cb.min.x, l.x), std::min(cb.min.y, l.y)};
            cb.max = {std::max(cb.max.x, l.x), std::max(cb.max.y, l.y)};
            first = false;
        }
    }
    // Content smaller than the view sits at its pivot's side, as if it filled the view.
    for (int i = 0; i < 2; ++i) {
        const float size = Axis(cb.max, i) - Axis(cb.min, i);
        const float viewSize = Axis(view.max, i) - Axis(view.min, i);
        if (size < viewSize) {
            // With a view of 0 to 300, content at 200 to 300 and pivot 1, pad is 200 and the box
            // becomes 0 to 300. It then counts as in place, with no edge to pull back.
            const float pad = viewSize - size;
            Axis(cb.min, i) -= pad * Axis(ct->pivot, i);
            Axis(cb.max, i) += pad * (1 - Axis(ct->pivot, i));
        }
    }
    return true;
}

// The correction that brings the content back over the view after a move by `delta`; zero on an
// axis that is still covered or not scrollable. UpdateBounds has padded small content, so the two
// edges do not compete. View 0 to 300 and content -200 to 300 moved by 250 leaves a gap of 50, so
// the offset is -50.
Vector2 ScrollView::CalculateOffset(const Bounds2& view, const Bounds2& cb, Vector2 delta) const {
    Vector2 offset;
    if (movementType == ScrollMovement::Unrestricted) return offset;
    const bool on[2] = {horizontal, vertical};
    for (int i = 0; i < 2; ++i) {
        if (!on[i]) continue;
        const float mn = Axis(cb.min, i) + Axis(delta, i), mx = Axis(cb.max, i) + Axis(delta, i);
        if (mn > Axis(view.min, i)) Axis(offset, i) = Axis(view.min, i) - mn;
        else if (mx < Axis(view.max, i)) Axis(offset, i) = Axis(view.max, i) - mx;
    }
    return offset;
}

void ScrollView::SetContentPosition(Vector2 position) {
    if (!content) return;
    Vector2 p = content->anchoredPosition;
    // An axis that may not scroll keeps its present value, whatever the caller computed.
    if (horizontal) p.x = position.x;
    if (vertical) p.y = position.y;
    content->anchoredPosition = p;
}

Vector2 ScrollView::normalizedPosition() {
    Bounds2 view, cb;
    if (!UpdateBounds(view, cb)) return {};
    Vector2 out;
    for (int i = 0; i < 2; ++i) {
        // The length that does not fit in the view. View 0 to 300 and content -50 to 450 hide 200,
        // of which 50 lies before the view: 0.25. With nothing hidden, the next line avoids the
        // division and answers 0 or 1.
        const float hidden = (Axis(cb.max, i) - Axis(cb.min, i)) - (Axis(view.max, i) - Axis(view.min, i));
        if (hidden <= 1e-4f) Axis(out, i) = Axis(view.min, i) > Axis(cb.min, i) + 1e-4f ? 1.0f : 0.0f;
        else Axis(out, i) = (Axis(view.min, i) - Axis(cb.min, i)) / hidden;
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vector2 value) {
    Bounds2 view, cb;
    if (!UpdateBounds(view, cb)) return;
    Vector2 p = content->anchoredPosition;
    for (int i = 0; i < 2; ++i) {
        const float hidden = (Axis(cb.max, i) - Axis(cb.min, i)) - (Axis(view.max, i) - Axis(view.min, i));
        // The inverse of normalizedPosition: 0.25 of 200 hidden puts the content's lower edge 50
        // before the view's. Values outside 0 to 1 are not clamped here.
        const float targetMin = Axis(view.min, i) - Axis(value, i) * std::max(0.0f, hidden);
        Axis(p, i) += targetMin - Axis(cb.min, i);
    }
    // Both axes, whatever the drag flags say: scrolling to an end is a programme's choice.
    content->anchoredPosition = p;
    UiLayout::LayoutAll();
}

void ScrollView::BeginDrag(Vector2 screen) {
    RectTransform* vr = ViewRect();
    // ScreenPointToLocal also stores the grab point, which Drag measures from.
    if (!vr || !content || !vr->ScreenPointToLocal(screen, pointerStartLocal_)) return;
    contentStartPosition_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollView::Drag(Vector2 screen) {
    if (!dragging_) return;
    RectTransform* vr = ViewRect();
    Vector2 local;
    if (!vr || !content || !vr->ScreenPointToLocal(screen, local)) return;
    Bounds2 view, cb;
    if (!UpdateBounds(view, cb)) return;
    // Measured from the start of the drag, not added up per call, so edge corrections do not
    // accumulate and the content returns with the pointer.
    Vector2 position = contentStartPosition_ + (local - pointerStartLocal_);
    // The bounds describe the content where it is now, so the move is passed relative to its
    // current position.
    const Vector2 offset = CalculateOffset(view, cb, position - content->anchoredPosition);
    position += offset;
    if (movementType == ScrollMovement::Elastic) {
        // The offset has put the content exactly on the edge; this gives part of the stretch back.
        // Pulled 50 past the edge of a 300 view, it ends about 25 past.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.max.x - view.min.x);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.max.y - view.min.y);
    }
    SetContentPosition(position);
}

// The velocity is left alone, so Step can coast on from it.
void ScrollView::EndDrag() { dragging_ = false; }

// Unscaled time keeps scrolling alive while the game's time scale is 0.
void ScrollView::OnAfterFrame() { Step(Time::unscaledDeltaTime()); }

// Moves a released view, or measures the speed of a dragged one, and then reports any change of
// position.
void ScrollView::Step(float dt) {
    // dt is a divisor further down, so a zero step must stop here.
    if (!content || dt <= 0) return;
    Bounds2 view, cb;
    if (!UpdateBounds(view, cb)) return;
    const Vector2 offset = CalculateOffset(view, cb, {});
    Vector2 position = content->anchoredPosition;
    if (!dragging_ && (offset.x != 0 || offset.y != 0 || velocity.x != 0 || velocity.y != 0)) {
        for (int i = 0; i < 2; ++i) {
            float& v = Axis(velocity, i);
            if (movementType == ScrollMovement::Elastic && Axis(offset, i) != 0) {
                float p = Axis(position, i);
                // The spring takes over the coasting velocity, so content that runs past an edge
                // slows and turns without a jump.
                p = SmoothDamp(p, p + Axis(offset, i), v, elasticity, dt);
                if (std::fabs(v) < 1) v = 0;
                Axis(position, i) = p;
            } else if (inertia) {
                // The power makes the decay independent of frame rate: at 0.135, a speed of 1000
                // falls to about 367 after half a second, however many steps that took.
                v *= std::pow(decelerationRate, dt);
                // The decay never reaches zero by itself; below one unit per second the view
                // counts as stopped.
                if (std::fabs(v) < 1) v = 0;
                Axis(position, i) += v * dt;
            } else {
                v = 0;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            // Coasting may have crossed an edge in this step, so the new position is corrected
            // before it is written.
            position += CalculateOffset(view, cb, position - content->anchoredPosition);
        }
        SetContentPosition(position);
    }
    if (!horizontal) velocity.x = 0;
    if (!vertical) velocity.y = 0;
    if (dragging_ && inertia && hasPrev_) {
        const Vector2 fresh = (content->anchoredPosition - prevPosition_) / dt;
        // Blending evens out jerky pointer movement: at 60 frames per second each step takes in
        // about a sixth of the fresh speed. Holding still before release lets the velocity fade,
        // so the view hardly coasts.
        const float k = std::min(1.0f, dt * 10);
        velocity = velocity + (fresh - velocity) * k;
    }
    const Vector2 now = content->anchoredPosition;
    // Comparing positions also catches moves made outside Step, such as SetNormalizedPosition. The
    // first step only records where the content is and raises no event.
    if (!hasPrev_ || !(now == prevPosition_)) {
        const bool moved = hasPrev_;
        // Stored before the event, so a listener that moves the content causes another event at
        // the next step.
        prevPosition_ = now;
        hasPrev_ = true;
        if (moved) onValueChanged.Invoke(normalizedPosition());
    }
}

}  // namespace dressup
