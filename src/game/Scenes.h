// Scenes: the game's scenes; the names are the scene names passed to the loader.
#pragma once

#include <cstdint>
#include <string>

enum class Scenes : std::int32_t { Map = 0, Game_Character1 = 1, Game_Character2 = 2 };

// "Map", "Game_Character1", "Game_Character2"; the number as text outside the list.
inline std::string ScenesName(Scenes scene) {
    switch (scene) {
        case Scenes::Map: return "Map";
        case Scenes::Game_Character1: return "Game_Character1";
        case Scenes::Game_Character2: return "Game_Character2";
    }
    return std::to_string(static_cast<std::int32_t>(scene));
}
