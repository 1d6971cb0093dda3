// Component types of src/ui/ (panels, buttons, swipe, item scroller).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterUiTypes() {
}

}  // namespace dressup
