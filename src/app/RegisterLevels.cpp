// Component types of src/game/ (level director, progress, map and loading).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "game/GameController.h"
#include "game/MapButtonPlay.h"
#include "game/MapController.h"
#include "game/MapTextLevel.h"
#include "game/SceneLoader.h"

namespace dressup {

// The same five pairs of type and name stand in RegisterGameFolderTypes, so a changed name has to
// be edited in both lists to keep them alike.
void RegisterLevelsTypes() {
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<MapController>("MapController");
    ComponentRegistry::Register<MapButtonPlay>("MapButtonPlay");
    ComponentRegistry::Register<MapTextLevel>("MapTextLevel");
    ComponentRegistry::Register<SceneLoader>("SceneLoader");
}

}  // namespace dressup
