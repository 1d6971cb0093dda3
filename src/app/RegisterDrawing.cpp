// Component types of src/drawing/ (drawing mode).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "drawing/DrawController.h"
#include "drawing/DrawableItem.h"

namespace dressup {

void RegisterDrawingTypes() {
    ComponentRegistry::Register<DrawController>("DrawController");
    ComponentRegistry::Register<DrawableItem>("DrawableItem");
}

}  // namespace dressup
