// LayerElement: marks an object as one block of renderers (the object and all its descendants)
// that the scene's LayerController stacks as a whole. It records each renderer's order once,
// before its first frame; every refresh writes orders computed from those records.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderers.h"

namespace Quorvin {

class LayerElement : public dressup::Component {
public:
    // One recorded renderer of the block.
    struct OrdersLayerParams {
        // The renderer's order when recorded, or its dense rank after renumbering.
        int defaultOrderInLayer = 0;
        dressup::Ref<dressup::Renderer> currentRenderer;
        // Kept with the record; the ordering does not use it.
        std::string defaultSortingLayerName;
        template <class V> void Fields(V& v) {
            v("defaultOrderInLayer", defaultOrderInLayer);
            v("currentRenderer", currentRenderer);
            v("defaultSortingLayerName", defaultSortingLayerName);
        }
    };

    // Pass in which the block takes its turn (0 first, lowest); negative: no turn of its own.
    int sortLayer = 0;
    // Keeps its recorded orders.
    bool ignore = false;
    // The band below every ordinary block / above every ordinary block.
    bool lower = false;
    bool upper = false;
    // Rank inside the lower or upper band, ascending.
    int lowerUpperPosition = 0;
    // Rebuilt by every refresh: active elements below this one, elements above that list it.
    std::vector<dressup::Ref<LayerElement>> list_MyChilds;
    std::vector<dressup::Ref<LayerElement>> list_MyParents;
    bool iAmChild = false;
    std::vector<OrdersLayerParams> list_defaultOrderParams;
    // After recording, renumber the defaults densely from 0 so the block spans less than a step.
    bool isNeedZeroResort = false;

    template <class V> void Fields(V& v) {
        v("sortLayer", sortLayer);
        v("ignore", ignore);
        v("lower", lower);
        v("upper", upper);
        v("lowerUpperPosition", lowerUpperPosition);
        v("isNeedZeroResort", isNeedZeroResort);
    }
    // Dumps only: rebuilt by every refresh and recorded on start, so scene files never set them.
    template <class V> void State(V& v) {
        v("list_MyChilds", list_MyChilds);
        v("list_MyParents", list_MyParents);
        v("iAmChild", iAmChild);
        v("list_defaultOrderParams", list_defaultOrderParams);
        v("isAllowedChangeLayer", isAllowedChangeLayer);
    }

    void OnEnable() override;
    void OnStart() override;

    // Every recorded renderer that still exists gets `offset` plus its default order.
    void SetTemp__OrderInLayer(int offset);
    void ReturnDefault__OrderInLayer();
    // Records the renderers of the block that are not recorded yet (then renumbers, if asked).
    void CheckForNewItems();
    // Default order of the first record on an object of that name / on that object; 0 and a log
    // line when there is none.
    int GetDefaultOrderOf(const std::string& name) const;
    int GetDefaultOrderOf(const dressup::Transform* obj) const;
    void SetSortLayer(int value) { sortLayer = value; }

private:
    void Record();
    void ZeroResort();
    void JoinController();
    bool isAllowedChangeLayer = true;
};

}  // namespace Quorvin
