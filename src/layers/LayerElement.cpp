/*
 * Records the orders of the renderers under the object, then writes each order as offset plus
 * recorded value, so repeated refreshes do not add up. Records are made at start and extended by
 * CheckForNewItems; the controller supplies the offsets, so the element only has to join it.
 */
#include "layers/LayerElement.h"

#include <algorithm>

#include "layers/LayerController.h"
#include "platform/core/Log.h"

using namespace dressup;

namespace Quorvin {

void LayerElement::OnEnable() { JoinController(); }

// Records come before joining, since a join may refresh at once. If OnEnable already listed the
// element, the join changes nothing and the records are used at the next refresh.
void LayerElement::OnStart() {
    Record();
    JoinController();
}

void LayerElement::JoinController() {
    if (LayerController* c = LayerController::instance.Get()) c->AddNewJustInstWorker(this);
}

void LayerElement::Record() {
    list_defaultOrderParams.clear();
    CheckForNewItems();
}

void LayerElement::CheckForNewItems() {
    for (Renderer* r : sceneObject().GetComponentsInChildren<Renderer>(true)) {
        const bool known = std::any_of(list_defaultOrderParams.begin(), list_defaultOrderParams.end(),
                                       [r](const OrdersLayerParams& p) { return p.currentRenderer.Get() == r; });
        if (!known) list_defaultOrderParams.push_back({r->sortingOrder, r, r->sortingLayerName});
    }
    if (isNeedZeroResort) ZeroResort();
}

// Equal orders share a rank: 5, 5, 12, 30 become 0, 0, 1, 2.
void LayerElement::ZeroResort() {
    std::stable_sort(list_defaultOrderParams.begin(), list_defaultOrderParams.end(),
                     [](const OrdersLayerParams& a, const OrdersLayerParams& b) { return a.defaultOrderInLayer < b.defaultOrderInLayer; });
    int rank = 0, previous = 0;
    for (std::size_t i = 0; i < list_defaultOrderParams.size(); ++i) {
        const int before = list_defaultOrderParams[i].defaultOrderInLayer;
        // Compared with the previous record's value before it was renumbered.
        if (i > 0 && before != previous) ++rank;
        previous = before;
        list_defaultOrderParams[i].defaultOrderInLayer = rank;
    }
}

void LayerElement::SetTemp__OrderInLayer(int offset) {
    if (!isAllowedChangeLayer) return;
    // With offset 200, a default of 3 gives 203.
    for (const OrdersLayerParams& p : list_defaultOrderParams)
        if (Renderer* r = p.currentRenderer.Get()) r->sortingOrder = offset + p.defaultOrderInLayer;
}

// Does not consult isAllowedChangeLayer, and after renumbering it writes ranks, not the orders
// first recorded.
void LayerElement::ReturnDefault__OrderInLayer() {
    for (const OrdersLayerParams& p : list_defaultOrderParams)
        if (Renderer* r = p.currentRenderer.Get()) r->sortingOrder = p.defaultOrderInLayer;
}

// A returned 0 can also be a real default; only the log line tells them apart.
int LayerElement::GetDefaultOrderOf(const std::string& name) const {
    for (const OrdersLayerParams& p : list_defaultOrderParams)
        if (const Renderer* r = p.currentRenderer.Get(); r && r->sceneObject().name == name) return p.defaultOrderInLayer;
    Log::Info("LayerElement-->> Элемент по имени не найден", this);
    return 0;
}

// A null object matches nothing and ends in the log line.
int LayerElement::GetDefaultOrderOf(const Transform* obj) const {
    for (const OrdersLayerParams& p : list_defaultOrderParams)
        if (const Renderer* r = p.currentRenderer.Get(); r && obj && &r->transform() == obj) return p.defaultOrderInLayer;
    Log::Info("LayerElement-->> Элемент по имени не найден", this);
    return 0;
}

}  // namespace Quorvin
