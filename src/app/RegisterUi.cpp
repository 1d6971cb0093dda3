// Component types of src/ui/ (panels, buttons, swipe, item scroller).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "ui/ButtonBase.h"

namespace dressup {

void RegisterUiTypes() {
    ComponentRegistry::Register<ButtonBase>("ButtonBase");
}

}  // namespace dressup
