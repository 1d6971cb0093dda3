// Component types of src/draggame/ (drag-and-drop engine).
#include "app/Registry.h"
#include "draggame/DragGame.h"
#include "draggame/DragGameParentHelper.h"
#include "draggame/DragGameUIEvents.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "draggame/DragGame_SpriteMask.h"
#include "platform/scene/SceneData.h"

namespace dressup {

// Ties the drag-and-drop classes to their type names in scene data. The names leave out the
// Quorvin namespace, so data says "DragGame_Child", and moving a class to another namespace needs
// no change there as long as its string stays the same.
void RegisterDragGameTypes() {
    ComponentRegistry::Register<Quorvin::DragGame>("DragGame");
    ComponentRegistry::Register<Quorvin::DragGame_Child>("DragGame_Child");
    ComponentRegistry::Register<Quorvin::DragGame_Parent>("DragGame_Parent");
    ComponentRegistry::Register<Quorvin::DragGame_SpriteMask>("DragGame_SpriteMask");
    ComponentRegistry::Register<Quorvin::DragGameUIEvents>("DragGameUIEvents");
    ComponentRegistry::Register<Quorvin::DragGameParentHelper>("DragGameParentHelper");
}

}  // namespace dressup
