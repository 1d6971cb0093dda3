// Component types of src/character/ (character outfit and saved data).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterCharacterTypes() {
}

}  // namespace dressup
