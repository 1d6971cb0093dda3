/*
 * Looks up the drag components on its own object once, at creation, and marks the item as a slot
 * when a drop-target component is present.
 */
#include "character/DecorItem.h"

#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"

void DecorItem::OnCreate() {
    dgc = GetComponent<Quorvin::DragGame_Child>();
    if (auto* parent = GetComponent<Quorvin::DragGame_Parent>()) {
        dgp = parent;
        isThisParentDragObj = true;
    }
}
