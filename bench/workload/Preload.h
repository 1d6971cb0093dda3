// Decoding the scene's pixels and sounds before the first frame, spread over the cores.
#pragma once

#include <vector>

namespace dressup {
struct AudioClip;
class Texture;
}

namespace dressup::workload {

// The textures the loaded scene can show: every sprite renderer's sprite and every
// background a WorkloadBackground swaps in (each texture once).
std::vector<const Texture*> SceneTextures();

// Decodes the textures on up to `threads` threads (0: one per core), largest first, and
// returns when all are done.
void DecodeTextures(const std::vector<const Texture*>& textures, unsigned threads = 0);

}  // namespace dressup::workload
