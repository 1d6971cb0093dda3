// Component types of src/camera/ (camera controller, observing camera, backgrounds).
#include "app/Registry.h"
#include "camera/CameraObserve.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterCameraTypes() {
    ComponentRegistry::Register<CameraObserve>("CameraObserve");
}

}  // namespace dressup
