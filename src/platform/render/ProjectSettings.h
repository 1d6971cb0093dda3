// Project settings (assets/project.json): sorting layers and sprite defaults.
//
//   { "sortingLayers": ["Background", "Default", ..., "UI"],
//     "sprites": { "pixelsPerUnit": 200, "pivot": [0.5, 0.5] } }
//
// Read on first use in each engine and again whenever Resources::SetAssetsFolder points somewhere else, so a
// test that switches fixture folders sees that folder's settings.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace dressup {

struct ProjectSettings {
    // Back to front; always holds "Default" and "UI" (added when the file lacks them).
    std::vector<std::string> sortingLayers{"Default", "UI"};
    // Defaults of sprites without a side file.
    float spritePixelsPerUnit = 100;
    Vector2 spritePivot{0.5f, 0.5f};

    // The settings of the current assets folder. A missing file gives the defaults above (one
    // information line); a corrupt one the same with one error line.
    static const ProjectSettings& Get();
    // Replaces the settings for this run (tests); they stay until the assets folder changes or
    // Reload() runs.
    static void Override(ProjectSettings settings);
    // Reads the current assets folder's file again.
    static void Reload();
};

namespace SortingLayers {
// Index of a layer in drawing order (0 = drawn first). An unknown name is logged once and acts
// as "Default".
int IndexOf(const std::string& name);
// Index of "Default".
int DefaultIndex();
const std::vector<std::string>& Names();
// Changes whenever the settings are reloaded, so cached indices know to look again.
unsigned Generation();
}  // namespace SortingLayers

}  // namespace dressup
