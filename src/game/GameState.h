// GameState: whether a level is being played or has ended with the level-complete panel shown.
#pragma once

#include <cstdint>

enum class GameState : std::int32_t { GameGoing = 0, Paused = 1 };
