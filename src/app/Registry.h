// The explicit list of the game's component types and start-up hooks.
#pragma once

namespace dressup {

// Registers every game component type with the scene data registry.
void RegisterGameTypes();
// Start-up hooks and developer tools of the game.
void InstallGame(bool devTools);

}  // namespace dressup
