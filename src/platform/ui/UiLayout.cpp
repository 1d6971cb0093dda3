// Layout of canvases and rect transforms, and the components' bookkeeping in the registry.
#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiInternal.h"

namespace dressup {

namespace {
// An object under a canvas without a rect transform counts as this rectangle around its position.
constexpr Rect kDefaultRect{-50, -50, 100, 100};
// Zero means that no walk has run yet, and BeginWalk keeps it that way.
unsigned g_epoch = 0;

// The comparison is exact on purpose: LayOut checks a position against the one it stored, so any
// difference counts as a move from outside.
bool SameXY(Vector3 a, Vector2 b) { return a.x == b.x && a.y == b.y; }

// Writes a transform only when it changes, so unchanged interfaces keep the transform caches.
void PlaceRootTransform(Transform& t, Vector3 position, Quaternion rotation, float scale) {
    if (!(t.position() == position)) t.SetPosition(position);
    if (!(t.rotation() == rotation)) t.SetRotation(rotation);
    const Vector3 s{scale, scale, 1};
    if (!(t.localScale() == s)) t.SetLocalScale(s);
}
}  // namespace

// --- registry -------------------------------------------------------------------------------

namespace {
// Holds raw pointers keyed by object address, so each component has to take itself out before it
// goes away.
struct Registered {
    std::unordered_map<const SceneObject*, UiNode> nodes;
    std::vector<Canvas*> canvases;
};
}  // namespace

std::unordered_map<const SceneObject*, UiNode>& UiRegistry::Nodes() { return Engine::ModuleState<Registered>().nodes; }

// Unlike Get, this never creates an entry. The pointer stays valid while other entries come and
// go, until this object's own entry is erased.
const UiNode* UiRegistry::Find(const SceneObject& obj) {
    auto& nodes = Nodes();
    if (nodes.empty()) return nullptr;
    auto it = nodes.find(&obj);
    return it == nodes.end() ? nullptr : &it->second;
}

std::vector<Canvas*>& UiRegistry::Canvases() { return Engine::ModuleState<Registered>().canvases; }

// Overwritten by each walk, so references and indices into it must not be kept across one.
std::vector<UiBatchKey>& UiLayout::Batches() {
    static std::vector<UiBatchKey> batches;
    return batches;
}

unsigned UiLayout::Epoch() { return g_epoch; }

unsigned UiLayout::BeginWalk() {
    Batches().clear();
    // On wrap-around the counter goes from its largest value to 1, skipping the reserved 0.
    if (++g_epoch == 0) g_epoch = 1;
    return g_epoch;
}

// --- geometry --------------------------------------------------------------------------------

void UiLayout::Place(const RectTransform& rt, const Rect& parent, Rect& rect, Vector2& pivotPosition) {
    // Anchors are fractions of the parent. With parent {-400, -300, 800, 600} and anchors (0, 0)
    // to (1, 0), aMin is (-400, -300) and aMax is (400, -300).
    const Vector2 aMin{parent.x + rt.anchorMin.x * parent.width, parent.y + rt.anchorMin.y * parent.height};
    const Vector2 aMax{parent.x + rt.anchorMax.x * parent.width, parent.y + rt.anchorMax.y * parent.height};
    // The size is the anchor span plus sizeDelta: a span of (800, 0) with sizeDelta (-20, 50)
    // gives (780, 50).
    const Vector2 size = aMax - aMin + rt.sizeDelta;
    const Vector2 reference{aMin.x + (aMax.x - aMin.x) * rt.pivot.x, aMin.y + (aMax.y - aMin.y) * rt.pivot.y};
    // Continuing the example, pivot (0.5, 0.5) puts the reference at (0, -300), and
    // anchoredPosition (0, 25) moves the pivot to (0, -275).
    pivotPosition = reference + rt.anchoredPosition;
    // The rectangle is relative to the pivot, here {-390, -25, 780, 50}; its place in the parent
    // is carried by pivotPosition alone.
    rect = {-rt.pivot.x * size.x, -rt.pivot.y * size.y, size.x, size.y};
}

Affine2 UiLayout::CameraWorldToScreen(const Camera& cam) {
    const float z = cam.transform().position().z;
    const Vector3 o = cam.WorldToScreenPoint({0, 0, z});
    const Vector3 x = cam.WorldToScreenPoint({1, 0, z});
    const Vector3 y = cam.WorldToScreenPoint({0, 1, z});
    // The image of the origin is the offset, and the images of the unit steps less that offset are
    // the columns. If the origin lands on (400, 300) and (1, 0) on (500, 300), the first column is
    // (100, 0).
    return {x.x - o.x, x.y - o.y, y.x - o.x, y.y - o.y, o.x, o.y};
}

Affine2 UiLayout::ToTopLeft() { return {1, 0, 0, -1, 0, static_cast<float>(Screen::height())}; }

Rect UiLayout::ScreenBounds(const Rect& local, const Affine2& m) { return MappedBounds(m, local); }

Rect UiLayout::Intersect(const Rect& a, const Rect& b) {
    // Rectangles that do not meet give a zero size, never a negative one: {0, 0, 10, 10} and {20,
    // 0, 10, 10} give x0 = 20, x1 = 10 and width 0.
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

UiBatchKey UiLayout::KeyOf(Canvas& canvas, const Affine2&, float cameraDepth) {
    UiBatchKey k;
    k.canvas = &canvas;
    Canvas* root = canvas.rootCanvas();
    // Whether a nested canvas is an overlay follows from its root, not from its own render mode;
    // the sorting layer and order below are its own.
    k.batch.overlay = root ? root->DrawsAsOverlay() : canvas.DrawsAsOverlay();
    k.batch.sortingLayer = UI::SortingLayerValue(canvas.sortingLayerName);
    k.batch.sortingOrder = canvas.sortingOrder;
    k.batch.cameraDepth = cameraDepth;
    return k;
}

// Screen-space canvases get their size and transform from the screen on each call, while
// world-space ones keep the transform they have. On false, key is left unset and Walk skips the
// canvas with everything below it.
bool UiLayout::SetUpRoot(Canvas& canvas, Rect& rect, Affine2& worldToScreen, UiBatchKey& key) {
    const int w = Screen::width(), h = Screen::height();
    Transform& t = canvas.sceneObject().transform();
    RectTransform* rt = nullptr;
    if (const UiNode* n = UiRegistry::Find(canvas.sceneObject())) rt = n->rect;
    float depth = 0;
    if (canvas.DrawsAsOverlay() || canvas.renderMode == RenderMode::ScreenSpaceCamera) {
        const float s = canvas.ScaleFactorFor(w, h);
        // The size is in canvas units: a 1600 by 1200 screen at scale 2 gives 800 by 600.
        // ScaleFactorFor never returns zero, so the division holds.
        const Vector2 size{static_cast<float>(w) / s, static_cast<float>(h) / s};
        rect = {-size.x / 2, -size.y / 2, size.x, size.y};
        if (rt) {
            // Values that scripts set on a screen-space root are overwritten here at every layout.
            rt->anchorMin = rt->anchorMax = {0, 0};
            rt->pivot = {0.5f, 0.5f};
            rt->sizeDelta = size;
            rt->anchoredPosition = size * 0.5f;
        }
        if (canvas.DrawsAsOverlay()) {
            // World units are screen pixels for an overlay, hence the identity matrix below. In
            // the example, the local corner (-400, -300) times 2 plus the centre (800, 600) lands
            // on (0, 0).
            PlaceRootTransform(t, {static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, 0}, Quaternion::Identity(), s);
            worldToScreen = Affine2{};
        } else {
            // Not null here, because DrawsAsOverlay is true for a camera canvas without a camera.
            Camera* cam = canvas.worldCamera.Get();
            const Vector3 centre = cam->ScreenToWorldPoint({static_cast<float>(w) * 0.5f, static_cast<float>(h) * 0.5f, canvas.planeDistance});
            PlaceRootTransform(t, centre, cam->transform().rotation(), cam->UnitsPerPixel() * s);
            worldToScreen = CameraWorldToScreen(*cam);
            depth = cam->depth;
        }
    } else {
        Camera* cam = canvas.worldCamera ? canvas.worldCamera.Get() : Camera::main();
        if (!cam) return false;
        if (rt) {
            // A root has no parent rectangle to resolve anchors against, so sizeDelta alone is its
            // size.
            rect = {-rt->pivot.x * rt->sizeDelta.x, -rt->pivot.y * rt->sizeDelta.y, rt->sizeDelta.x, rt->sizeDelta.y};
        } else {
            rect = kDefaultRect;
        }
        worldToScreen = CameraWorldToScreen(*cam);
        depth = cam->depth;
    }
    key = KeyOf(canvas, worldToScreen, depth);
    return true;
}

// The parent must be laid out first, since both its rectangle and its transform enter the result;
// the top-down walk sees to that.
void UiLayout::LayOut(SceneObject& obj, const UiNode* node, const Rect& parentRect, const Affine2& worldToScreen,
                      UiVisit& v, unsigned epoch) {
    Transform& t = obj.transform();
    RectTransform* rt = node ? node->rect : nullptr;
    if (!rt) {
        // The transform is left alone here, and children are laid out inside this default
        // rectangle.
        v.rect = kDefaultRect;
        v.localToScreen = worldToScreen * t.LocalToWorld2D();
        return;
    }
    Vector2 pivotPos;
    Place(*rt, parentRect, v.rect, pivotPos);
    const Vector3 local = t.localPosition();
    // The transform was moved by someone else since the last layout: that move wins.
    if (rt->written_ && !SameXY(local, rt->writtenLocal_)) {
        // Folds the move into the anchored position, so that the next Place arrives at the same
        // point. If the pivot belongs at (0, -275) but the transform says (10, -275), an
        // anchoredPosition of (0, 25) becomes (10, 25).
        rt->anchoredPosition += Vector2{local.x, local.y} - pivotPos;
        pivotPos = {local.x, local.y};
    }
    // Has to happen before LocalToWorld2D is read below, or the screen matrix would describe the
    // old position. The z value is kept.
    if (!SameXY(local, pivotPos)) t.SetLocalPosition({pivotPos.x, pivotPos.y, local.z});
    rt->writtenLocal_ = pivotPos;
    rt->written_ = true;
    rt->rect_ = v.rect;
    v.localToScreen = worldToScreen * t.LocalToWorld2D();
    rt->localToScreen_ = v.localToScreen;
    rt->layoutEpoch_ = epoch;
}

// --- RectTransform ---------------------------------------------------------------------------

void RectTransform::OnCreate() {
    UiRegistry::Get(sceneObject()).rect = this;
    // Whatever the transform says now is what the anchored position describes; later moves of
    // the transform are adopted by the layout.
    const Vector3 p = transform().localPosition();
    writtenLocal_ = {p.x, p.y};
    // Set before any layout has run, so a move made between creation and the first layout is
    // adopted as well.
    written_ = true;
}
void RectTransform::OnDestroy() { UiRegistry::Forget(&sceneObject(), &UiNode::rect, this); }
// Covers a component deleted without OnDestroy. After OnDestroy the slot no longer holds this
// component, and Forget returns without doing anything.
RectTransform::~RectTransform() { UiRegistry::Forget(&sceneObject(), &UiNode::rect, this); }

// Each call runs a full layout walk, so keep the result rather than calling in a loop. It must not
// be called from a walk's visitor, because the inner walk would clear the batches of the outer
// one. Off a shown canvas, the last stored rectangle comes back.
Rect RectTransform::rect() {
    UiLayout::LayoutAll();
    return rect_;
}

std::array<Vector2, 4> RectTransform::GetScreenCorners() {
    UiLayout::LayoutAll();
    const Rect& r = rect_;
    // Without rotation, the order is bottom-left, top-left, top-right, bottom-right.
    return {localToScreen_.Apply({r.x, r.y}), localToScreen_.Apply({r.x, r.y + r.height}),
            localToScreen_.Apply({r.x + r.width, r.y + r.height}), localToScreen_.Apply({r.x + r.width, r.y})};
}

Rect RectTransform::ScreenRect() {
    UiLayout::LayoutAll();
    return UiLayout::ScreenBounds(rect_, localToScreen_);
}

bool RectTransform::ScreenPointToLocal(Vector2 screen, Vector2& local) {
    UiLayout::LayoutAll();
    const Affine2& m = localToScreen_;
    // With a collapsed matrix the call fails and local keeps its old value.
    if (std::fabs(m.a * m.d - m.b * m.c) < 1e-12f) return false;
    local = m.Inverse().Apply(screen);
    return true;
}

RectTransform& RectTransform::Ensure(SceneObject& obj) {
    if (RectTransform* rt = obj.GetComponent<RectTransform>()) return *rt;
    return obj.AddComponent<RectTransform>();
}

// --- Canvas ----------------------------------------------------------------------------------

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
    float s = scaleFactor;
    if (uiScaleMode == UiScaleMode::ScaleWithScreenSize && referenceResolution.x > 0 && referenceResolution.y > 0) {
        // A logarithmic blend, so that matching halfway between a wide and a tall screen is fair
        // to both (a plain average would favour the larger ratio).
        const float lw = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
        const float lh = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
        // A match of 0 follows the width and 1 the height. For a 1600 by 600 screen and an 800 by
        // 600 reference, lw is 1 and lh is 0, so a match of 0.5 gives about 1.41, where a plain
        // average gives 1.5.
        s = std::exp2(lw + (lh - lw) * Clamp01(matchWidthOrHeight));
    }
    // The floor also catches a screen size of zero, where the logarithm is minus infinity and the
    // blend gives zero or not-a-number, which fails the comparison too.
    return s > 1e-4f ? s : 1e-4f;
}

// Disabled canvases above do not count, so a canvas whose only canvas ancestors are disabled is
// laid out as a root.
bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const UiNode* n = UiRegistry::Find(t->sceneObject());
        if (n && n->canvas && n->canvas->enabled()) return false;
    }
    return true;
}

Canvas* Canvas::rootCanvas() const {
    Canvas* root = const_cast<Canvas*>(this);
    for (const Transform* t = transform().parent(); t; t = t->parent()) {
        const UiNode* n = UiRegistry::Find(t->sceneObject());
        // The loop runs on to the top, so the outermost enabled canvas wins; with none above, the
        // canvas is its own root.
        if (n && n->canvas && n->canvas->enabled()) root = n->canvas;
    }
    return root;
}

bool Canvas::DrawsAsOverlay() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ||
           (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera);
}

void Canvas::OnCreate() {
    UiRegistry::Get(sceneObject()).canvas = this;
    auto& list = UiRegistry::Canvases();
    // A canvas listed twice would have its whole tree walked twice.
    if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}
void Canvas::OnEnable() {
    // Place a screen-space root at once, so code that builds an interface right after making
    // the canvas already sees screen coordinates.
    if (!isRootCanvas() || renderMode == RenderMode::WorldSpace) return;
    Rect rect;
    Affine2 w2s;
    UiBatchKey key;
    // Only the effect on the transforms matters here; the outputs are dropped, and neither the
    // batches nor the epoch change.
    UiLayout::SetUpRoot(*this, rect, w2s, key);
}
void Canvas::OnDisable() {}
// May run a second time from the destructor, when both removals find nothing left to do.
void Canvas::OnDestroy() {
    UiRegistry::Forget(&sceneObject(), &UiNode::canvas, this);
    auto& list = UiRegistry::Canvases();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}
Canvas::~Canvas() { Canvas::OnDestroy(); }

void GraphicRaycaster::OnCreate() { UiRegistry::Get(sceneObject()).raycaster = this; }
void GraphicRaycaster::OnDestroy() { UiRegistry::Forget(&sceneObject(), &UiNode::raycaster, this); }
GraphicRaycaster::~GraphicRaycaster() { GraphicRaycaster::OnDestroy(); }

// An object has one graphic slot, so a later graphic replaces an earlier one, and destroying the
// earlier one then leaves the slot alone.
void Graphic::OnCreate() { UiRegistry::Get(sceneObject()).graphic = this; }
void Graphic::OnDestroy() { UiRegistry::Forget(&sceneObject(), &UiNode::graphic, this); }
Graphic::~Graphic() { Graphic::OnDestroy(); }

}  // namespace dressup
