// GpuPainter: draws a DrawList with SDL_Renderer in the window (accelerated when the system has
// it): every quad through SDL_RenderGeometry, tint as vertex colour, clip rects as the renderer's
// clip. Textures are uploaded once (keyed by Texture::id()), texts once per TextCache entry.
// Sprite masks are approximated here by clipping to the mask's bounding box; screenshots of the
// window come from the FramePainter, which masks exactly.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "platform/backend/sdl/TextCache.h"
#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace dressup::sdl {

class GpuPainter {
public:
    explicit GpuPainter(SDL_Renderer* renderer);
    ~GpuPainter();
    GpuPainter(const GpuPainter&) = delete;
    GpuPainter& operator=(const GpuPainter&) = delete;

    // Clears and draws the list (the caller presents).
    void Paint(const DrawList& list, int width, int height, TextCache& text);
    std::uint64_t uploads() const { return uploads_; }

private:
    SDL_Texture* TextureFor(const Texture& texture);
    SDL_Texture* TextTexture(const TextImage& text);

    struct TextEntry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::uint32_t, SDL_Texture*> textures_;
    std::unordered_map<std::uint64_t, TextEntry> texts_;
    std::uint64_t frame_ = 0, uploads_ = 0;
};

}  // namespace dressup::sdl
