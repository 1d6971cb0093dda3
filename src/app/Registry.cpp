#include "app/Registry.h"

#include <limits>

#include "app/DevTools.h"
#include "audio/AudioController.h"
#include "audio/MusicController.h"
#include "economy/MoneyController.h"
#include "game/GameController.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "services/ManagerAnalytics.h"
#include "services/ManagerGoogle.h"
#include "toolkit/DeveloperOption.h"
#include "tutorial/FingerTutorial.h"

namespace dressup {

void RegisterGameTypes() {
    RegisterGameFolderTypes();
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
    // The persistent managers, in the order a run creates them.
    // Before the first scene loads:
    SceneManager::AddStartupHook(StartupTiming::BeforeFirstScene, ManagerAnalytics::CreateAtStartup);
    SceneManager::AddStartupHook(StartupTiming::BeforeFirstScene, ManagerGoogle::CreateAtStartup);
    SceneManager::AddStartupHook(StartupTiming::BeforeFirstScene, MoneyController::PayRewardsFromStartup);
    // After it has loaded:
    SceneManager::AddStartupHook(StartupTiming::AfterFirstScene, AudioController::CreateAtStartup);
    SceneManager::AddStartupHook(StartupTiming::AfterFirstScene, Quorvin::MusicController::CreateAtStartup);
    SceneManager::AddStartupHook(StartupTiming::AfterFirstScene, FingerTutorial::CreateAtStartup);
    // A stored balance or level below 0 is damage (no play takes either there): it is read like
    // a value of the wrong type, not shown as debt or a level before the first.
    Prefs::RequireRange("money", 0, std::numeric_limits<int>::max());
    Prefs::RequireRange("CurrentLevel", 0, std::numeric_limits<int>::max());
    // The level director's keyboard test keys follow the developer option.
    GameController::useDeveloperKeys = devTools;
    // The wallet's coin key Q likewise.
    DeveloperOption::Set(devTools);
    if (devTools) InstallDevTools();
}

}  // namespace dressup
