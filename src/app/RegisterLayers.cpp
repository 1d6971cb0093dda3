// Component types of src/layers/ (layer ordering).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterLayersTypes() {
}

}  // namespace dressup
