// The event system: ray casts through canvases, the per-frame pointer step for buttons and
// scroll views, and where scripted presses land.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/services/PressPoint.h"
#include "platform/services/Input.h"
#include "platform/ui/UiInternal.h"

namespace dressup {

namespace {
// Tests the clip rectangle in screen pixels, then maps the point back into local units, so a
// rotated element is hit by its true shape rather than its screen bounds.
bool Hits(const UiVisit& v, Vector2 p) {
    if (v.clip && !v.clipRect.Contains(p)) return false;
    const Affine2& m = v.localToScreen;
    const float det = m.a * m.d - m.b * m.c;
    // A zero scale on either axis collapses the matrix and leaves no inverse, so such an element
    // cannot be hit.
    if (std::fabs(det) < 1e-12f) return false;
    return v.rect.Contains(m.Inverse().Apply(p));
}

// The search starts at the object itself. A disabled component does not stop it, so an enabled one
// further up is still found. A null object gives null, which lets callers pass an empty ray cast
// result straight in.
template <class T> T* NearestUp(const SceneObject* obj, T* UiNode::*slot) {
    for (const Transform* t = obj ? &obj->transform() : nullptr; t; t = t->parent()) {
        const UiNode* n = UiRegistry::Find(t->sceneObject());
        if (n && n->*slot && (n->*slot)->isActiveAndEnabled()) return n->*slot;
    }
    return nullptr;
}

// One buffer serves several callers, so its contents last only until the next ray cast that uses
// it.
std::vector<RaycastResult>& Scratch() {
    static std::vector<RaycastResult> hits;
    return hits;
}
}  // namespace

// --- ray cast --------------------------------------------------------------------------------

void EventSystem::RaycastAll(Vector2 p, std::vector<RaycastResult>& out) {
    out.clear();
    // The walk lays everything out again, so hits match the current transforms. It also rebuilds
    // Batches(), which makes batch indices from an earlier walk stale.
    UiLayout::Walk([&](const UiVisit& v) {
        if (!v.raycastable || !v.node || !v.node->graphic) return;
        Graphic* g = v.node->graphic;
        if (!g->raycastTarget || !g->enabled() || !Hits(v, p)) return;
        const UiBatchKey& key = UiLayout::Batches()[static_cast<std::size_t>(v.batch)];
        RaycastResult r;
        r.gameObject = v.object;
        r.graphic = g;
        r.canvas = key.canvas;
        r.screenPosition = p;
        r.sortingLayer = key.batch.sortingLayer;
        r.sortingOrder = key.batch.sortingOrder;
        r.depth = v.order;
        out.push_back(r);
    });
    // Topmost first: the later-drawn batch, then the later-drawn element within a batch.
    const auto& batches = UiLayout::Batches();
    // A result carries its canvas but not its batch index, so the index is searched for again.
    auto batchOf = [&](const RaycastResult& r) -> std::size_t {
        for (std::size_t i = 0; i < batches.size(); ++i)
            if (batches[i].canvas == r.canvas) return i;
        return 0;
    };
    std::stable_sort(out.begin(), out.end(), [&](const RaycastResult& a, const RaycastResult& b) {
        const std::size_t ba = batchOf(a), bb = batchOf(b);
        if (ba != bb) {
            // Asking in both directions detects equal sorting keys, which then fall back to walk
            // order: with equal keys, a hit in batch 1 sorts ahead of one in batch 0.
            if (UI::DrawsBefore(batches[bb].batch, batches[ba].batch)) return true;
            if (UI::DrawsBefore(batches[ba].batch, batches[bb].batch)) return false;
            return ba > bb;
        }
        return a.depth > b.depth;
    });
}

std::vector<RaycastResult> EventSystem::RaycastAll(Vector2 p) {
    std::vector<RaycastResult> out;
    RaycastAll(p, out);
    return out;
}

bool EventSystem::IsPointerOverGameObject() {
    const Vector3 m = Input::mousePosition();
    RaycastAll({m.x, m.y}, Scratch());
    return !Scratch().empty();
}

bool EventSystem::IsPointerOverGameObject(int fingerId) {
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::GetTouch(i);
        if (t.fingerId != fingerId) continue;
        RaycastAll(t.position, Scratch());
        return !Scratch().empty();
    }
    return false;
}

// --- the pointer step ------------------------------------------------------------------------

struct UiInput {
    Ref<UIButton> pressed;
    Ref<ScrollView> dragTarget;
    Vector2 pressPosition;
    // Stays true from button down to release even when the press hit nothing or has turned into a
    // drag.
    bool pressActive = false;
    bool dragging = false;
    std::vector<RaycastResult> hits;

    SceneObject* TopAt(Vector2 p) {
        EventSystem::RaycastAll(p, hits);
        return hits.empty() ? nullptr : hits.front().gameObject;
    }

    // Ends a press without a click. Calling it with no press under way changes nothing.
    void Reset() {
        if (UIButton* b = pressed.Get()) b->pressed_ = false;
        if (ScrollView* s = dragTarget.Get(); s && dragging) s->EndDrag();
        pressed.Reset();
        dragTarget.Reset();
        pressActive = dragging = false;
    }

    void Step() {
        const Vector3 m3 = Input::mousePosition();
        const Vector2 p{m3.x, m3.y};
        if (Input::GetMouseButtonDown(0)) {
            // Drops a press whose release was not seen, so its button does not stay marked as
            // pressed.
            Reset();
            SceneObject* top = TopAt(p);
            // The nearest button above the hit takes the press; a non-interactable one swallows it.
            if (UIButton* b = NearestUp(top, &UiNode::button); b && b->interactable) {
                pressed = b;
                b->pressed_ = true;
            }
            // Taken from the same hit as the button, so a press on a button inside a scroll view
            // can still become either a click or a drag.
            dragTarget = NearestUp(top, &UiNode::scroll);
            pressPosition = p;
            pressActive = true;
        }
        if (!pressActive) return;
        const bool held = Input::GetMouseButton(0);
        const bool up = Input::GetMouseButtonUp(0);
        // The release frame is handled too, so a quick flick that passes the threshold only on
        // release counts as a drag, not a click.
        if (held || up) {
            ScrollView* s = dragTarget.Get();
            if (!dragging && s && s->isActiveAndEnabled() &&
                Vector2::Distance(p, pressPosition) >= EventSystem::pixelDragThreshold) {
                // A press that becomes a drag is no longer a click.
                dragging = true;
                // The drag begins at the current point, not at pressPosition, and Drag below runs
                // in the same frame with that same point.
                s->BeginDrag(p);
                if (UIButton* b = pressed.Get()) b->pressed_ = false;
                pressed.Reset();
            }
            if (dragging) {
                if (s && s->isActiveAndEnabled() && s->isDragging()) s->Drag(p);
                else dragging = false;  // frozen or gone mid-drag
            }
            // The mark follows the pointer: sliding off clears it and sliding back sets it again,
            // while the press itself is kept.
            if (UIButton* b = pressed.Get(); b && held && !up)
                b->pressed_ = NearestUp(TopAt(p), &UiNode::button) == b;
        }
        if (up) {
            UIButton* b = pressed.Get();
            // Decided before Reset, which clears the button reference. The button must still be
            // interactable and under the pointer at release.
            const bool fire = b && b->interactable && b->isActiveAndEnabled() &&
                              NearestUp(TopAt(p), &UiNode::button) == b;
            Reset();
            // Runs last, after the state is cleared, because a handler may run any code, even
            // destroy the button.
            if (fire) b->onClick.Invoke();
        } else if (!held) {
            // Neither held nor released this frame means the release was missed, so the press is
            // dropped without a click.
            Reset();
        }
    }
};

namespace {
UiInput& InputState() { return Engine::ModuleState<UiInput>(); }
}  // namespace

void UiInputStep() { InputState().Step(); }

std::optional<Vector2> UiLayout::AimPoint(const SceneObject& obj) {
    const UiNode* n = UiRegistry::Find(obj);
    if (!n || !n->rect || !obj.activeInHierarchy()) return std::nullopt;
    // Must come before the epoch check, since only a rectangle placed by the latest walk carries
    // the current epoch.
    LayoutAll();
    RectTransform* rt = n->rect;
    if (rt->layoutEpoch_ != Epoch()) return std::nullopt;  // not under a shown canvas
    return ScreenBounds(rt->rect_, rt->localToScreen_).Center();
}

SceneObject* UiLayout::PressReceiver(Vector2 p) {
    EventSystem::RaycastAll(p, Scratch());
    return Scratch().empty() ? nullptr : Scratch().front().gameObject;
}

// Looks at components only, without a layout: position, clipping and elements drawn on top play no
// part.
bool UiLayout::TakesPress(const SceneObject& obj) {
    const UiNode* n = UiRegistry::Find(obj);
    const Graphic* g = n ? n->graphic : nullptr;
    return g && g->raycastTarget && g->isActiveAndEnabled() &&
           NearestUp(&obj, &UiNode::raycaster) != nullptr;
}

}  // namespace dressup
