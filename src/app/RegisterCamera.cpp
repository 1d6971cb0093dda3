// Component types of src/camera/ (camera controller, observing camera, backgrounds).
#include "app/Registry.h"
#include "camera/CameraObserve.h"
#include "platform/scene/SceneData.h"
#include "camera/BackgroundController.h"
#include "camera/BackgroundItem.h"
#include "camera/CameraController.h"

namespace dressup {

// Ties each camera and background class to the type name that scene data uses for it. It has to
// run before a scene with these components loads, and changing a string breaks data that names it.
void RegisterCameraTypes() {
    ComponentRegistry::Register<CameraObserve>("CameraObserve");
    ComponentRegistry::Register<CameraController>("CameraController");
    ComponentRegistry::Register<BackgroundController>("BackgroundController");
    ComponentRegistry::Register<BackgroundItem>("BackgroundItem");
}

}  // namespace dressup
