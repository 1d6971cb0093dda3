// Component types of src/game/ (level director, progress, map and loading).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "draggame/DragGame_Child.h"  // GameController shows its snapping drops in dumps
#include "game/GameController.h"
#include "game/UndoHistory.h"
#include "game/MapButtonPlay.h"
#include "game/MapController.h"
#include "game/MapTextLevel.h"
#include "game/SceneLoader.h"
#include "game/ProgressController.h"
#include "game/Progressbar.h"
#include "game/TextLevel.h"
#include "game/TextMoney.h"

namespace dressup {

// The first list that RegisterGameTypes runs. A new component of this folder needs its header
// included above and a line here, with the registered name given as a string.
void RegisterGameFolderTypes() {
    // InstallGame also sets the static GameController::useDeveloperKeys from its devTools
    // argument, so that switch belongs to the class and not to one registered component.
    ComponentRegistry::Register<GameController>("GameController");
    ComponentRegistry::Register<UndoHistory>("UndoHistory");
    ComponentRegistry::Register<MapController>("MapController");
    ComponentRegistry::Register<MapButtonPlay>("MapButtonPlay");
    ComponentRegistry::Register<MapTextLevel>("MapTextLevel");
    ComponentRegistry::Register<SceneLoader>("SceneLoader");
    ComponentRegistry::Register<ProgressController>("ProgressController");
    ComponentRegistry::Register<Progressbar>("Progressbar");
    ComponentRegistry::Register<TextLevel>("TextLevel");
    ComponentRegistry::Register<TextMoney>("TextMoney");
}

}  // namespace dressup
