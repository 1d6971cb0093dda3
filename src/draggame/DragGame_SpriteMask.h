// DragGame_SpriteMask: clips the items of a scrolling item panel to the panel's mask while they
// lie on it, and draws an item unclipped while it is dragged off the panel.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/render/Renderers.h"

namespace Quorvin {

class DragGame_Child;

class DragGame_SpriteMask : public dressup::Component {
public:
    static inline dressup::Ref<DragGame_SpriteMask> instance;

    const dressup::Material* matBase = nullptr;     // the mask sprite
    const dressup::Material* matChild = nullptr;    // items clipped by the mask
    const dressup::Material* matDefault = nullptr;  // items drawn without the mask
    // The mask sprite; when not set, the renderer of the first descendant named "SpriteMaskBase".
    dressup::Ref<dressup::SpriteRenderer> spriteMaskBase;

    template <class V> void Fields(V& v) {
        v("matBase", matBase);
        v("matChild", matChild);
        v("matDefault", matDefault);
        v("spriteMaskBase", spriteMaskBase);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    void InitMask();

private:
    void DragGame_OnDragStartedOnePar(DragGame_Child* item);
    void DragGame_OnDropWrongAndMoveBackCompleted(DragGame_Child* item);
    void SetMat(DragGame_Child* item, const dressup::Material* material);
};

}  // namespace Quorvin
