// DragGame_Parent: a drop target. Remembers the item it holds, announces every change of it,
// tells where an arriving item comes to rest and reports the top order of its sprites.
#pragma once

#include <cstdint>

#include "draggame/DragGameTypes.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/render/Animator.h"
#include "platform/routine/Routine.h"

namespace Quorvin {

class DragGame_Parent : public dressup::Component {
public:
    enum class ParentUseType : std::int32_t {
        useParentCenterPosition = 0,
        useAnyDropColliderPosition = 1,
    };
    // (target, item held until now or none, arriving item)
    using HoldedChildChanged = dressup::Event<DragGame_Parent*, DragGame_Child*, DragGame_Child*>;
    static inline HoldedChildChanged OnHoldedChildChanged;

    ParentUseType currentParentUseType = ParentUseType::useParentCenterPosition;
    int number = 0;
    // Never counts as taken, so it accepts a new item while it holds one.
    bool isAllowMultipleUse = false;
    bool isParentTaken = false;
    dressup::Ref<DragGame_Child> currentHoldedChild;
    // Local scale on creation; also the size placed items take.
    dressup::Vector3 defaultScale{1, 1, 1};
    // Resting point of the last arriving item (set by the engine).
    dressup::Ref<dressup::Transform> tempHolderDropPos;

    template <class V> void Fields(V& v) {
        v("currentParentUseType", currentParentUseType);
        v("number", number);
        v("isAllowMultipleUse", isAllowMultipleUse);
        v("isParentTaken", isParentTaken);
        v("currentHoldedChild", currentHoldedChild);
        v("defaultScale", defaultScale);
        v("tempHolderDropPos", tempHolderDropPos);
    }
    template <class V> void State(V& v) {
        v("anim", anim);
        v("ieAnimScaler", ieAnimScaler);
    }

    void OnCreate() override;

    // Receives an item: announces it, then holds it.
    void DropCorrect(DragGame_Child* _dgc);
    // Highest order in layer among the sprites of the target and its active descendants.
    // Without any it logs an error and returns `fallback` (the caller's own top order keeps it visible).
    int GetMaxOrderValue(int fallback = 0) const;
    // A random point of the target's unit square (world), or of [-1, 1]² without a box or polygon collider.
    dressup::Vector2 GetRandomPosInsideCollider() const;
    // Starts (swing) or stops (scale back to defaultScale) the scale hint.
    void SetHelper(bool _on);

private:
    dressup::Routine AnimScaler();

    dressup::Ref<dressup::Animator> anim;
    dressup::RoutineHandle ieAnimScaler;
};

}  // namespace Quorvin
