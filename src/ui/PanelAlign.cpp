/*
 * Slides panels by chasing a marker. Show and hide calls set the state, the step and the render
 * orders but do not move the panel. OnAfterFrame does the moving: it puts the marker at the shown
 * or hidden place for the current camera and glides the panel towards it. A panel that comes
 * within the arrival distance passes from show to shownNow or from hide to hiddenNow. OnCreate
 * must record the sprite orders before they can be lifted, and OnStart must make the marker before
 * gliding can begin.
 */
#include "ui/PanelAlign.h"

#include <algorithm>

#include "layers/LayerElement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

using namespace dressup;

namespace {

// Places lie this far in front of the camera, so a camera at z = -10 puts panels at z = 0.
constexpr float kPlaceDepth = 10;
// World units. A glide covers a share of what is left and so only creeps up on its goal; this
// distance counts as there.
constexpr float kArrived = 0.05f;
// Shares of the remaining distance per second: at 0.02 s a frame, factor 3 covers 6% of it in one
// frame.
constexpr float kGlideHide = 4, kGlideShow = 3, kGlideShown = 5;
constexpr int kShownOrderLift = 100;

}  // namespace

void ScrollRectExtensions::ScrollToTop(ScrollView& scrollRect) { scrollRect.SetNormalizedPosition({0, 1}); }

void ScrollRectExtensions::ScrollToBottom(ScrollView& scrollRect) { scrollRect.SetNormalizedPosition({0, 0}); }

// ---------------------------------------------------------------- creation and start

void PanelAlign::OnCreate() {
    deltaStep = deltaStepShow;
    // A copied panel arrives with its source's records (pointing at its own sprites): record afresh.
    list_orderParams.clear();
    // Inactive sprites are included, or those switched on later would miss the lift. The layer
    // name is set before it is recorded, so each record holds "UI".
    for (SpriteRenderer* sr : GetComponentsInChildren<SpriteRenderer>(true)) {
        sr->sortingLayerName = "UI";
        list_orderParams.push_back({sr->sortingOrder, sr, sr->sortingLayerName});
    }
    if (auto* scroll = GetComponent<ScrollView>()) ScrollRectExtensions::ScrollToTop(*scroll);
}

void PanelAlign::OnStart() {
    Camera* cam = Camera::main();
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (cam) {
        Vector3 p;
        switch (currentPanelType) {
            case PanelType::top:
                p = cam->ScreenToWorldPoint({w * 0.5f, h, kPlaceDepth});
                p.y += deltaStep;
                break;
            case PanelType::right:
                p = cam->ScreenToWorldPoint({w, h * 0.5f, kPlaceDepth});
                p.x += deltaStep;
                break;
            case PanelType::left:
                p = cam->ScreenToWorldPoint({0, h * 0.5f, kPlaceDepth});
                p.x -= deltaStep;
                break;
        }
        transform().SetPosition(p);
    }
    // A sibling, not a child: a child marker would move along with the panel and never be reached.
    SceneObject& marker = Engine::Get().CreateObject(sceneObject().name + "_targetPos", transform().parent());
    marker.transform().SetPosition(transform().position());
    targetPos = &marker.transform();
    defaultCameraOrtoSize = cam ? cam->orthographicSize : 0;
    // A panel that starts hidden jumps to its hidden place instead of visibly sliding out.
    if (currentPanelState == PanelState::hide) PlaceAt(transform(), false);
}

// ---------------------------------------------------------------- places and gliding

Vector2 PanelAlign::ScreenPlace(bool shown) const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    const float s = deltaStep, a = deltaStepOtherAxis;
    // Side panels hide three steps outside their edge, top ones one step. On a 1000 pixel wide
    // screen with step 0.1, a left panel is shown at x = 100 and hidden at x = -300, a right one
    // at 900 and 1300.
    const float d = shown ? 1.0f : (currentPanelType == PanelType::top ? -1.0f : -3.0f);
    switch (currentPanelType) {
        case PanelType::left: return {s * w * d, a * h * 0.5f};
        case PanelType::right: return {w - s * w * d, a * h * 0.5f};
        case PanelType::top: return {a * w * 0.5f, h - s * h * d};
    }
    return {};
}

bool PanelAlign::PlaceAt(Transform& tr, bool shown) const {
    Camera* cam = Camera::main();
    if (!cam) return false;
    const Vector2 screen = ScreenPlace(shown);
    tr.SetPosition(cam->ScreenToWorldPoint({screen.x, screen.y, kPlaceDepth}));
    return true;
}

float PanelAlign::PlaneDistanceToTarget() const {
    // 0 also reads as arrived, so callers check the marker first.
    if (!targetPos) return 0;
    return Vector2::Distance(Vector2(transform().position()), Vector2(targetPos->position()));
}

void PanelAlign::Glide(float factor) {
    if (!targetPos) return;
    const Vector2 p = Vector2::Lerp(Vector2(transform().position()), Vector2(targetPos->position()),
                                    Time::deltaTime() * factor);
    transform().SetPosition({p.x, p.y, 0});
}

float PanelAlign::FitScale() const {
    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    if (referenceAspect <= 0 || w <= 0 || h <= 0) return 1;
    // A 4:3 screen with a 16:9 reference gives 1.33 / 1.78 = 0.75; wider screens stop at 1.
    return std::min(1.0f, (w / h) / referenceAspect);
}

void PanelAlign::OnAfterFrame() {
    if (!transform().parent()) return;
    float k = FitScale();
    // Zooming out from size 5 to 10 doubles the world scale, which keeps the size on screen.
    if (isNeedScale) {
        Camera* cam = Camera::main();
        // A scene without a camera before the first frame has no size to keep.
        if (cam && defaultCameraOrtoSize > 0) k *= cam->orthographicSize / defaultCameraOrtoSize;
    }
    if (isNeedScale || referenceAspect > 0) transform().SetLocalScale({k, k, k});
    switch (currentPanelState) {
        case PanelState::hide:
            deltaStep = deltaStepHide;
            if (targetPos) PlaceAt(*targetPos, false);
            Glide(kGlideHide);
            if (targetPos && PlaneDistanceToTarget() < kArrived) currentPanelState = PanelState::hiddenNow;
            break;
        case PanelState::show:
            deltaStep = deltaStepShow;
            if (targetPos) PlaceAt(*targetPos, true);
            if (targetPos && PlaneDistanceToTarget() < kArrived) {
                // Set before the event, so it fires once per show and a handler that hides the
                // panel is not overruled.
                currentPanelState = PanelState::shownNow;
                OnShownPanel.Invoke(this);
            }
            Glide(kGlideShow);
            break;
        case PanelState::shownNow:
            // The marker keeps following the camera, so the shown panel trails pans and zooms by a
            // short glide.
            if (targetPos) PlaceAt(*targetPos, true);
            Glide(kGlideShown);
            break;
        case PanelState::hiddenNow:
            // Placed directly, without a glide, so a fast camera move does not leave the hidden
            // panel lagging into view.
            PlaceAt(transform(), false);
            break;
    }
}

// ---------------------------------------------------------------- showing and hiding

void PanelAlign::ShowPanel() {
    deltaStep = deltaStepShow;
    transform().SetAsLastSibling();
    // Even a panel already in place goes through show again, so OnShownPanel fires once more.
    currentPanelState = PanelState::show;
    if (needChangeLayers) SetManual__OrderInLayer(kShownOrderLift);
    OnStartShowPanel.Invoke(this);
}

void PanelAlign::HidePanel() {
    currentPanelState = PanelState::hide;
    deltaStep = deltaStepHide;
    if (needChangeLayers) ReturnDefault__OrderInLayer();
}

void PanelAlign::SetManual__OrderInLayer(int _orderInLayer) {
    // Counts from the recorded order, so repeated shows do not add up: 5 becomes 105 each time.
    for (const OrdersLayerParams& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingOrder = rec.defaultOrderInLayer + _orderInLayer;
}

void PanelAlign::ReturnDefault__OrderInLayer() {
    // The layer ordering owns the orders of a grouped panel; it restacks them itself.
    if (GetComponent<Quorvin::LayerElement>()) return;
    if (Transform* parent = transform().parent(); parent && parent->sceneObject().GetComponent<Quorvin::LayerElement>())
        return;
    for (const OrdersLayerParams& rec : list_orderParams)
        if (rec.currentSprite) rec.currentSprite->sortingOrder = rec.defaultOrderInLayer;
}

// ---------------------------------------------------------------- class-level operations

PanelAlign* PanelAlign::ShowPanel(const std::string& _name) {
    for (PanelAlign* panel : FindObjectsOfType<PanelAlign>()) {
        if (panel->sceneObject().name != _name) continue;
        panel->ShowPanel();
        return panel;
    }
    Log::Error("Панель с таким именем не найдена: " + _name);
    return nullptr;
}

// Unlike ShowPanel, an unknown name passes silently.
void PanelAlign::HidePanel(const std::string& _name) {
    for (PanelAlign* panel : FindObjectsOfType<PanelAlign>()) {
        if (panel->sceneObject().name != _name) continue;
        panel->HidePanel();
        return;
    }
}

void PanelAlign::HideAllPanels() {
    for (PanelAlign* panel : FindObjectsOfType<PanelAlign>())
        if (!panel->isNeverHide) panel->HidePanel();
}

void PanelAlign::ShowAllPanels() {
    for (PanelAlign* panel : FindObjectsOfType<PanelAlign>()) panel->ShowPanel();
}
