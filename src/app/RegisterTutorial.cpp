// Component types of src/tutorial/ (finger tutorial).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterTutorialTypes() {
}

}  // namespace dressup
