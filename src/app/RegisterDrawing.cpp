// Component types of src/drawing/ (drawing mode).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterDrawingTypes() {
}

}  // namespace dressup
