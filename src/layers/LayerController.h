// LayerController: stacks the scene's LayerElement blocks so that a block lower on the screen
// covers one higher up, pass by pass, with fixed bands below and above all ordinary blocks.
// Refreshed periodically and whenever an element joins; never every frame.
#pragma once

#include <vector>

#include "layers/LayerElement.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"

namespace Quorvin {

class LayerController : public dressup::Component {
public:
    static inline dressup::Ref<LayerController> instance;

    // Seconds between periodic refreshes.
    float updateIntencity = 0.5f;
    // The managed elements; every refresh re-sorts it.
    std::vector<dressup::Ref<LayerElement>> list_LayerElements;
    // Distance between consecutive blocks.
    int layerStep = 100;

    template <class V> void Fields(V& v) {
        v("updateIntencity", updateIntencity);
        v("list_LayerElements", list_LayerElements);
        v("layerStep", layerStep);
    }
    // Dumps only. The scratch lists of a refresh are left out: they are empty between refreshes.
    template <class V> void State(V& v) { v("curDeltaCounter", curDeltaCounter); }

    void OnCreate() override;
    void OnStart() override;

    void ManualLayerRefresh();
    // Appends the element unless listed; refreshes only when it was appended.
    void AddNewJustInstWorker(LayerElement* element);
    // Appends the object's element unless listed, and refreshes either way.
    void AddNewJustInstWorker(dressup::SceneObject* obj);
    // Drops destroyed elements, records renderers that appeared since, refreshes.
    void RefreshAllLists_AddNewItems();

private:
    void RemoveNulls();
    int GetMaxOrder() const;
    bool Contains(const LayerElement* element) const;
    dressup::Routine IeRefresh();

    int curDeltaCounter = 0;
    // Reused by every refresh so steady refreshes do not allocate.
    std::vector<LayerElement*> scratchElements_, lowerBand_, upperBand_;
    std::vector<float> scratchHeights_;
    std::vector<LayerElement*> scratchFound_;
};

}  // namespace Quorvin
