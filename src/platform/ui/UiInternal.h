// Internals of the interface toolkit shared by its .cpp files: the per-object registry of
// interface components and the layout walk that drawing, ray casts and rectangles share.
#pragma once

#include <cstddef>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/ui/UI.h"

namespace dressup {

// The interface components of one object, so walks look them up without scanning components.
struct UiNode {
    RectTransform* rect = nullptr;
    Canvas* canvas = nullptr;
    GraphicRaycaster* raycaster = nullptr;
    Graphic* graphic = nullptr;
    UIButton* button = nullptr;
    ScrollView* scroll = nullptr;
    bool Empty() const { return !rect && !canvas && !raycaster && !graphic && !button && !scroll; }
};

struct UiRegistry {
    static std::unordered_map<const SceneObject*, UiNode>& Nodes();
    static const UiNode* Find(const SceneObject& obj);
    static UiNode& Get(const SceneObject& obj) { return Nodes()[&obj]; }
    // Clears `slot` when it still holds `self`, and drops empty entries.
    template <class T> static void Forget(const SceneObject* obj, T* UiNode::*slot, T* self) {
        auto& nodes = Nodes();
        auto it = nodes.find(obj);
        if (it == nodes.end() || it->second.*slot != self) return;
        it->second.*slot = nullptr;
        if (it->second.Empty()) nodes.erase(it);
    }
    // Canvases in creation order (enabled or not).
    static std::vector<Canvas*>& Canvases();
};

// One sorting canvas met during a walk.
struct UiBatchKey {
    Canvas* canvas = nullptr;
    UiDrawBatch batch;  // first/count unused here
};

// What the walk knows about one object when it visits it.
struct UiVisit {
    SceneObject* object = nullptr;
    const UiNode* node = nullptr;  // may be null (an object without interface components)
    Rect rect;                     // local units, pivot at the origin
    Affine2 localToScreen;         // local units -> screen pixels (bottom-left origin)
    int batch = 0;                 // index into UiLayout::batches
    int order = 0;                 // drawing order within the whole walk
    bool raycastable = false;      // a ray caster covers it
    bool clip = false;             // clipRect applies
    Rect clipRect;                 // screen pixels, bottom-left origin
};

struct UiLayout {
    // Batches met by the last walk, in walk order.
    static std::vector<UiBatchKey>& Batches();
    // Increases with every walk; a rect transform placed by the current walk carries its value.
    static unsigned Epoch();

    // Lays out every active root canvas and calls visit(const UiVisit&) for each object below
    // them (canvas objects included) in drawing order.
    template <class F> static void Walk(F&& visit);
    static void LayoutAll() { Walk([](const UiVisit&) {}); }

    // Where a rect transform sits in a parent rectangle: its local rectangle and the local
    // position of its pivot.
    static void Place(const RectTransform& rt, const Rect& parent, Rect& rect, Vector2& pivotPosition);
    // World (2D) to screen pixels through a camera.
    static Affine2 CameraWorldToScreen(const Camera& cam);
    // Screen pixels (bottom-left) to top-left-origin pixels.
    static Affine2 ToTopLeft();
    // Centre of an interface object's screen rectangle; none when it is not on a shown canvas.
    static std::optional<Vector2> AimPoint(const SceneObject& obj);
    // The element a press at a screen point lands on (the ray cast's topmost hit), or none.
    static SceneObject* PressReceiver(Vector2 p);
    // Whether the ray cast can hit the object's own graphic (a ray caster above it).
    static bool TakesPress(const SceneObject& obj);

    // Internals of Walk.
    struct Context {
        int batch = 0;
        bool raycastable = false;
        bool clip = false;
        Rect clipRect;
        const SceneObject* pendingViewport = nullptr;
    };
    static unsigned BeginWalk();
    // Prepares a root canvas: places its transform, returns false when it cannot be shown.
    static bool SetUpRoot(Canvas& canvas, Rect& rect, Affine2& worldToScreen, UiBatchKey& key);
    // Lays out `obj` (not a root canvas) inside `parentRect`; fills v.rect/v.localToScreen.
    static void LayOut(SceneObject& obj, const UiNode* node, const Rect& parentRect, const Affine2& worldToScreen,
                       UiVisit& v, unsigned epoch);
    static Rect ScreenBounds(const Rect& local, const Affine2& toScreen);
    static Rect Intersect(const Rect& a, const Rect& b);
    static UiBatchKey KeyOf(Canvas& canvas, const Affine2& worldToScreen, float cameraDepth);
    template <class F>
    static void WalkChildren(SceneObject& obj, const Rect& rect, const Affine2& worldToScreen, float cameraDepth,
                             Context ctx, int& order, unsigned epoch, F& visit);
};

template <class F> void UiLayout::Walk(F&& visit) {
    const unsigned epoch = BeginWalk();
    int order = 0;
    for (Canvas* c : UiRegistry::Canvases()) {
        if (!c->isActiveAndEnabled() || c->sceneObject().isDestroying() || !c->isRootCanvas()) continue;
        Rect rect;
        Affine2 w2s;
        UiBatchKey key;
        if (!SetUpRoot(*c, rect, w2s, key)) continue;
        Batches().push_back(key);
        SceneObject& obj = c->sceneObject();
        const UiNode* node = UiRegistry::Find(obj);
        Context ctx;
        ctx.batch = static_cast<int>(Batches().size()) - 1;
        ctx.raycastable = node && node->raycaster && node->raycaster->enabled();
        UiVisit v;
        v.object = &obj;
        v.node = node;
        v.rect = rect;
        v.localToScreen = w2s * obj.transform().LocalToWorld2D();
        if (node && node->rect) {
            node->rect->rect_ = rect;
            node->rect->localToScreen_ = v.localToScreen;
            node->rect->layoutEpoch_ = epoch;
        }
        v.batch = ctx.batch;
        v.order = order++;
        v.raycastable = ctx.raycastable;
        if (node && node->scroll) {
            RectTransform* vp = node->scroll->viewport.Get();
            if (!vp || &vp->sceneObject() == &obj) {
                ctx.clip = true;
                ctx.clipRect = ScreenBounds(rect, v.localToScreen);
            } else {
                ctx.pendingViewport = &vp->sceneObject();
            }
        }
        visit(static_cast<const UiVisit&>(v));
        WalkChildren(obj, rect, w2s, key.batch.cameraDepth, ctx, order, epoch, visit);
    }
}

template <class F>
void UiLayout::WalkChildren(SceneObject& obj, const Rect& rect, const Affine2& worldToScreen, float cameraDepth,
                            Context ctx, int& order, unsigned epoch, F& visit) {
    for (Transform* t : obj.transform().children()) {
        SceneObject& child = t->sceneObject();
        if (!child.activeSelf() || child.isDestroying()) continue;
        const UiNode* node = UiRegistry::Find(child);
        Context c = ctx;
        if (node && node->canvas) {
            if (!node->canvas->enabled()) continue;  // a disabled nested canvas hides its part
            if (node->canvas->overrideSorting) {
                Batches().push_back(KeyOf(*node->canvas, worldToScreen, cameraDepth));
                c.batch = static_cast<int>(Batches().size()) - 1;
            }
        }
        if (node && node->raycaster && node->raycaster->enabled()) c.raycastable = true;
        UiVisit v;
        v.object = &child;
        v.node = node;
        LayOut(child, node, rect, worldToScreen, v, epoch);
        v.batch = c.batch;
        v.order = order++;
        v.raycastable = c.raycastable;
        v.clip = c.clip;
        v.clipRect = c.clipRect;
        // Clipping applies below the viewport, not to the viewport's own graphic (same area anyway).
        Context below = c;
        if (c.pendingViewport == &child) {
            const Rect r = ScreenBounds(v.rect, v.localToScreen);
            below.clipRect = below.clip ? Intersect(below.clipRect, r) : r;
            below.clip = true;
            below.pendingViewport = nullptr;
        }
        if (node && node->scroll) {
            RectTransform* vp = node->scroll->viewport.Get();
            if (!vp || &vp->sceneObject() == &child) {
                const Rect r = ScreenBounds(v.rect, v.localToScreen);
                below.clipRect = below.clip ? Intersect(below.clipRect, r) : r;
                below.clip = true;
            } else {
                below.pendingViewport = &vp->sceneObject();
            }
        }
        visit(static_cast<const UiVisit&>(v));
        WalkChildren(child, v.rect, worldToScreen, cameraDepth, below, order, epoch, visit);
    }
}

// The per-frame pointer step of buttons and scroll views (after input sampling).
void UiInputStep();
namespace UI {
// Hands the canvases to the render model as a draw source.
void InstallDrawSource();
}  // namespace UI

}  // namespace dressup
