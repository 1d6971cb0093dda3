// The explicit list of the game's component types and start-up hooks.
#pragma once

namespace dressup {

// Registers every game component type with the scene data registry.
void RegisterGameTypes();
// Start-up hooks and developer tools of the game, in the order a run creates their objects.
void InstallGame(bool devTools);

// One list per game folder (src/app/Register<Folder>.cpp), so each subsystem's types stay together.
void RegisterGameFolderTypes();   // src/game/: level director, progress, map and loading
void RegisterDragGameTypes();   // src/draggame/: drag-and-drop engine
void RegisterLayersTypes();   // src/layers/: layer ordering
void RegisterCharacterTypes();   // src/character/: character outfit and saved data
void RegisterEconomyTypes();   // src/economy/: coin wallet, priced items, bonus target
void RegisterDrawingTypes();   // src/drawing/: drawing mode
void RegisterUiTypes();   // src/ui/: panels, buttons, swipe, item scroller
void RegisterCameraTypes();   // src/camera/: camera controller, observing camera, backgrounds
void RegisterTutorialTypes();   // src/tutorial/: finger tutorial
void RegisterAudioTypes();   // src/audio/: sound playback and music
void RegisterServicesTypes();   // src/services/: ads and analytics
void RegisterLocalisationTypes();   // src/localisation/: text translator
void RegisterToolkitTypes();   // src/toolkit/: tweens, fade, shared extensions

}  // namespace dressup
