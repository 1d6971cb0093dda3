// Which of the scene's pictures the first frame needs, and which it shows only later.
#pragma once

#include <vector>

namespace dressup {
class Texture;
}

namespace dressup::workload {

// The textures the loaded scene shows now: every enabled sprite renderer's sprite (each once).
std::vector<const Texture*> ShownTextures();
// Textures the scene swaps in later (backgrounds not yet shown), each once, none of `shown`.
std::vector<const Texture*> LaterTextures(const std::vector<const Texture*>& shown);

}  // namespace dressup::workload
