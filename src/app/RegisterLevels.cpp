// Component types of src/game/ (level director, progress, map and loading).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterLevelsTypes() {
}

}  // namespace dressup
