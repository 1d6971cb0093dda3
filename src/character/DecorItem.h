// DecorItem: on every clothing or decoration item and on every slot target of a character.
#pragma once

#include "character/DecType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace Quorvin {
class DragGame_Child;
class DragGame_Parent;
}  // namespace Quorvin

class DecorItem : public dressup::Component {
public:
    DecType curDecType = DecType::Hair;
    // Also a drop target (a slot of the character).
    bool isThisParentDragObj = false;
    // The draggable side and, for slots, the drop-target side; taken on creation.
    dressup::Ref<Quorvin::DragGame_Child> dgc;
    dressup::Ref<Quorvin::DragGame_Parent> dgp;

    template <class V> void Fields(V& v) { v("curDecType", curDecType); }
    // Dumps only: all three are set on creation from the object's own components.
    template <class V> void State(V& v) {
        v("isThisParentDragObj", isThisParentDragObj);
        v("dgc", dgc);
        v("dgp", dgp);
    }
    void OnCreate() override;
};
