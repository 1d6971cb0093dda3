// Component types of src/services/ (ads and analytics).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterServicesTypes() {
}

}  // namespace dressup
