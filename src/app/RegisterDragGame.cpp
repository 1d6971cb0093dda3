// Component types of src/draggame/ (drag-and-drop engine).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterDragGameTypes() {
}

}  // namespace dressup
