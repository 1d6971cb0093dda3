// Component types of src/localisation/ (text translator).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterLocalisationTypes() {
}

}  // namespace dressup
