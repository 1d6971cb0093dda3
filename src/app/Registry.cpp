#include "app/Registry.h"

#include "app/DemoComponents.h"
#include "app/DevTools.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterGameTypes() {
    // The demo scene's components.
    ComponentRegistry::Register<DemoSpinner>("DemoSpinner");
    ComponentRegistry::Register<DemoLogger>("DemoLogger");
    ComponentRegistry::Register<DemoDraggable>("DemoDraggable");
    RegisterLevelsTypes();
    RegisterDragGameTypes();
    RegisterLayersTypes();
    RegisterCharacterTypes();
    RegisterEconomyTypes();
    RegisterDrawingTypes();
    RegisterUiTypes();
    RegisterCameraTypes();
    RegisterTutorialTypes();
    RegisterAudioTypes();
    RegisterServicesTypes();
    RegisterLocalisationTypes();
    RegisterToolkitTypes();
}

void InstallGame(bool devTools) {
    if (devTools) InstallDevTools();
}

}  // namespace dressup
