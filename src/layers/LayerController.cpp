/*
 * Keeps a list of elements and turns their heights on screen into renderer orders. Elements enter
 * the list through the scene search at start or through the add methods, and both lead to
 * ManualLayerRefresh, which drops dead references, sorts by height, rebuilds the parent and child
 * links and then hands out offsets. The order matters: the links help decide who gets a turn, and
 * the sort decides when.
 */
#include "layers/LayerController.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

namespace Quorvin {

void LayerController::OnCreate() { instance = this; }

void LayerController::OnStart() {
    // Catches elements that found no controller when they were enabled; those that did join are
    // already listed.
    for (LayerElement* e : FindObjectsOfType<LayerElement>())
        if (!Contains(e)) list_LayerElements.emplace_back(e);
    StartRoutine(IeRefresh());
}

Routine LayerController::IeRefresh() {
    co_await EndOfFrame{};
    ManualLayerRefresh();
    while (true) {
        ManualLayerRefresh();
        co_await Seconds{updateIntencity};
    }
}

bool LayerController::Contains(const LayerElement* element) const {
    for (const Ref<LayerElement>& e : list_LayerElements)
        if (e.Get() == element) return true;
    return false;
}

void LayerController::AddNewJustInstWorker(LayerElement* element) {
    if (!element || Contains(element)) return;
    list_LayerElements.emplace_back(element);
    ManualLayerRefresh();
}

void LayerController::AddNewJustInstWorker(SceneObject* obj) {
    LayerElement* element = obj ? obj->GetComponent<LayerElement>() : nullptr;
    if (!element) {
        Log::Info("НЕТ ВОРКЕРА", this);
        return;
    }
    if (!Contains(element)) list_LayerElements.emplace_back(element);
    ManualLayerRefresh();
}

void LayerController::RefreshAllLists_AddNewItems() {
    RemoveNulls();
    for (const Ref<LayerElement>& e : list_LayerElements)
        if (LayerElement* el = e.Get()) el->CheckForNewItems();
    ManualLayerRefresh();
}

// Survivors keep their relative order, which decides ties between equal heights.
void LayerController::RemoveNulls() {
    list_LayerElements.erase(std::remove_if(list_LayerElements.begin(), list_LayerElements.end(),
                                            [](const Ref<LayerElement>& e) { return !e; }),
                             list_LayerElements.end());
}

// Starts at 0, so pass 0 runs even for an empty list, and an element at -1 matches no pass.
int LayerController::GetMaxOrder() const {
    int top = 0;
    for (const Ref<LayerElement>& e : list_LayerElements)
        if (const LayerElement* el = e.Get(); el && el->sortLayer > top) top = el->sortLayer;
    return top;
}

void LayerController::ManualLayerRefresh() {
    // Must come first: the steps below dereference the entries without a null check.
    RemoveNulls();
    const int topPass = GetMaxOrder();

    // Highest on screen first. A bubble sort that swaps only on strictly lower heights keeps
    // equal heights in list order; it stops once a pass swaps nothing (later passes could not).
    const std::size_t n = list_LayerElements.size();
    scratchHeights_.resize(n);
    for (std::size_t i = 0; i < n; ++i) scratchHeights_[i] = list_LayerElements[i]->transform().position().y;
    for (std::size_t pass = 0; pass < n; ++pass) {
        bool swapped = false;
        for (std::size_t j = 0; j + 1 < n; ++j) {
            if (scratchHeights_[j] < scratchHeights_[j + 1]) {
                // Heights move together with their elements, or later comparisons would read the
                // wrong block. Heights 1, 3, 2 end as 3, 2, 1, so within a pass the lowest block
                // is numbered last.
                std::swap(scratchHeights_[j], scratchHeights_[j + 1]);
                std::swap(list_LayerElements[j], list_LayerElements[j + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }

    scratchElements_.clear();
    for (const Ref<LayerElement>& e : list_LayerElements) scratchElements_.push_back(e.Get());
    for (LayerElement* e : scratchElements_) {
        e->iAmChild = false;
        e->list_MyParents.clear();
        e->list_MyChilds.clear();
    }
    for (LayerElement* e : scratchElements_) {
        scratchFound_.clear();
        e->sceneObject().WalkTree(false, [&](const SceneObject& o) {
            for (LayerElement* c : o.GetComponents<LayerElement>())
                if (c->enabled()) scratchFound_.push_back(c);
            return true;
        });
        for (LayerElement* c : scratchFound_) {
            // The walk also meets the element itself; as its own child it would lose its turn.
            if (c == e) continue;
            e->list_MyChilds.emplace_back(c);
            c->iAmChild = true;
            // A found element outside the managed list was not cleared above and may still hold
            // this parent from an earlier refresh.
            const bool listed = std::any_of(c->list_MyParents.begin(), c->list_MyParents.end(),
                                            [e](const Ref<LayerElement>& p) { return p.Get() == e; });
            if (!listed) c->list_MyParents.emplace_back(e);
        }
    }

    lowerBand_.clear();
    upperBand_.clear();
    for (int pass = 0; pass <= topPass; ++pass) {
        for (LayerElement* e : scratchElements_) {
            if (e->sortLayer != pass) continue;
            if (!e->ignore && !e->lower && !e->upper && !e->iAmChild) {
                // The parent goes first because its records can include its descendants'
                // renderers; each child then overwrites its own. With a step of 100, a block with
                // two children takes 0, 100 and 200, and the next block starts at 300, even in a
                // later pass.
                e->SetTemp__OrderInLayer(curDeltaCounter);
                curDeltaCounter += layerStep;
                for (const Ref<LayerElement>& c : e->list_MyChilds) {
                    if (LayerElement* child = c.Get()) child->SetTemp__OrderInLayer(curDeltaCounter);
                    curDeltaCounter += layerStep;
                }
            } else if (e->lower && !e->ignore && !e->upper) {
                lowerBand_.push_back(e);
            } else if (e->upper && !e->ignore && !e->lower) {
                upperBand_.push_back(e);
            } else {
                e->ReturnDefault__OrderInLayer();
            }
        }
    }

    auto byPosition = [](const LayerElement* a, const LayerElement* b) { return a->lowerUpperPosition < b->lowerUpperPosition; };
    std::sort(lowerBand_.begin(), lowerBand_.end(), byPosition);
    // Offsets are one apart, starting at -layerStep: with 100, three blocks get -100, -99 and -98.
    for (std::size_t k = 0; k < lowerBand_.size(); ++k) lowerBand_[k]->SetTemp__OrderInLayer(static_cast<int>(k) - layerStep);
    std::sort(upperBand_.begin(), upperBand_.end(), byPosition);
    // Counts on from the number of listed elements: with n = 5 and a step of 100, the first gets
    // 600 and the second 700.
    for (std::size_t k = 0; k < upperBand_.size(); ++k)
        upperBand_[k]->SetTemp__OrderInLayer(layerStep * (static_cast<int>(n) + static_cast<int>(k) + 1));

    // The counter is a member, so without this the next refresh would start where this one ended.
    curDeltaCounter = 0;
}

}  // namespace Quorvin
