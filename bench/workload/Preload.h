// Decoding the scene's pixels and sounds before the first frame, spread over the cores.
#pragma once

#include <thread>
#include <vector>

namespace dressup {
struct AudioClip;
class Texture;
}

namespace dressup::workload {

// The textures the loaded scene shows now: every enabled sprite renderer's sprite (each once).
std::vector<const Texture*> ShownTextures();
// Textures the scene swaps in later (backgrounds not yet shown), each once, none of `shown`.
std::vector<const Texture*> LaterTextures(const std::vector<const Texture*>& shown);

// Decodes the textures on up to `threads` threads (0: one per core), largest first, and
// returns when all are done.
void DecodeTextures(const std::vector<const Texture*>& textures, unsigned threads = 0);
// Decodes the textures on one worker thread while the frames run; join it before exit. A frame
// that needs one of them before it is done waits for that texture only.
std::thread DecodeInBackground(std::vector<const Texture*> textures);

}  // namespace dressup::workload
