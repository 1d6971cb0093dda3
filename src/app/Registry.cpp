#include "app/Registry.h"

#include "app/DemoComponents.h"
#include "app/DevTools.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterGameTypes() {
    // The demo scene's components (the game's own arrive with its subsystems).
    ComponentRegistry::Register<DemoSpinner>("DemoSpinner");
    ComponentRegistry::Register<DemoLogger>("DemoLogger");
}

void InstallGame(bool devTools) {
    if (devTools) InstallDevTools();
}

}  // namespace dressup
