// Component types of src/character/ (character outfit and saved data).
#include "app/Registry.h"
#include "character/Character.h"
#include "character/CharacterLife.h"
#include "character/DecorItem.h"
#include "draggame/DragGame_Child.h"   // DecorItem shows its item and target sides in dumps
#include "draggame/DragGame_Parent.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterCharacterTypes() {
    ComponentRegistry::Register<Character>("Character");
    ComponentRegistry::Register<CharacterLife>("CharacterLife");
    ComponentRegistry::Register<DecorItem>("DecorItem");
    ComponentRegistry::Register<CharacterClothesSrc>("CharacterClothesSrc");
}

}  // namespace dressup
