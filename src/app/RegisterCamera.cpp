// Component types of src/camera/ (camera controller, observing camera, backgrounds).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterCameraTypes() {
}

}  // namespace dressup
