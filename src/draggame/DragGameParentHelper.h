// DragGameParentHelper: dims every drop target at start and lights chosen ones as hints (a fade
// of their transparency plus the target's scale hint).
#pragma once

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Quorvin {

class DragGame_Parent;

class DragGameParentHelper : public dressup::Component {
public:
    static inline dressup::Ref<DragGameParentHelper> instance;

    bool useOriginalParentAlpha = false;
    float activeHelperAlpha = 0.4f;     // alpha of a lit target
    float NotActiveHelperAlpha = 0.0f;  // alpha of a dimmed target

    template <class V> void Fields(V& v) {
        v("useOriginalParentAlpha", useOriginalParentAlpha);
        v("activeHelperAlpha", activeHelperAlpha);
        v("NotActiveHelperAlpha", NotActiveHelperAlpha);
    }
    template <class V> void State(V& v) {
        v("list_DragGame_Parent", list_DragGame_Parent);
        v("dimPending_", dimPending_);
    }

    void OnCreate() override;
    void OnEnable() override;

    void SetHelperOneElement(const std::string& _name);
    void SetHelperOneElement(DragGame_Parent* _target);
    void StopHelperOneElement(DragGame_Parent* _target, bool _dim);
    void SetHelperForAll();
    void SetHelperForAllInObject(const std::string& _name);
    void SetHelperForAllInObject(dressup::SceneObject* _obj);
    void StopHelperForAllInObject(const std::string& _name, bool _dim);

private:
    void Light(DragGame_Parent& target);
    void Dim(DragGame_Parent& target);
    bool Listed(const DragGame_Parent* target) const;

    std::vector<dressup::Ref<DragGame_Parent>> list_DragGame_Parent;
    bool dimPending_ = false;  // the start dim waits for the first OnEnable
};

}  // namespace Quorvin
