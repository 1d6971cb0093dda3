// Component types of src/ui/ (panels, buttons, swipe, item scroller).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "ui/ButtonBase.h"
#include "ui/PanelAlign.h"
#include "ui/PanelAlignController.h"
#include "ui/ScrollerPanelController.h"
#include "ui/Swipe.h"

namespace dressup {

void RegisterUiTypes() {
    ComponentRegistry::Register<ButtonBase>("ButtonBase");
    ComponentRegistry::Register<PanelAlign>("PanelAlign");
    ComponentRegistry::Register<PanelAlignController>("PanelAlignController");
    ComponentRegistry::Register<Quorvin::Swipe>("Swipe");
    ComponentRegistry::Register<ScrollerPanelController>("ScrollerPanelController");
}

}  // namespace dressup
