/*
 * Walks a DrawList in order and sends each visible image, text or plain quad to the renderer as
 * two triangles, keeping the textures made for them from frame to frame. Paint drives it all: it
 * tracks the open masks and the clip in force, gets textures through TextureFor and TextTexture,
 * and now and then drops text textures long unused. Image textures stay until the painter is
 * destroyed. The renderer must outlive the painter, since the destructor still destroys textures
 * that belong to it.
 */
#include "platform/backend/sdl/GpuPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/core/Log.h"

namespace dressup::sdl {
namespace {

// Counted in Paint calls, not time. As Paint sweeps every 120 frames, a text last used at frame
// 100 survives the sweep at 600 and goes at 720.
constexpr std::uint64_t kTextKeepFrames = 600;

// Rounds to nearest: 0.5 gives 127.5 and so 128, where a plain cast would give 127.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255.0f)); }

// Pixel edges with x1 and y1 exclusive, so a width is x1 - x0. Crossed edges count as empty.
struct IRect {
    int x0, y0, x1, y1;
    bool empty() const { return x0 >= x1 || y0 >= y1; }
};

// Rectangles that don't meet give crossed edges: 0..10 and 20..30 yield x0 = 20, x1 = 10, which
// empty() reports.
IRect Intersect(IRect a, IRect b) {
    return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}

// All four corners of the unit square are mapped, because under rotation any of them can be the
// outermost.
IRect QuadBounds(const Affine2& t) {
    const Vector2 p[4] = {t.Apply({0, 0}), t.Apply({1, 0}), t.Apply({0, 1}), t.Apply({1, 1})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vector2& q : p) {
        x0 = std::min(x0, q.x), x1 = std::max(x1, q.x), y0 = std::min(y0, q.y), y1 = std::max(y1, q.y);
    }
    // Converting a float outside int's range is undefined, so huge coordinates are limited first.
    const auto c = [](float v) { return static_cast<int>(std::clamp(v, -1e6f, 1e6f)); };
    // Rounds outwards to keep partly covered pixels: 10.2..20.1 becomes 10..21.
    return {c(std::floor(x0)), c(std::floor(y0)), c(std::ceil(x1)), c(std::ceil(y1))};
}

}  // namespace

GpuPainter::GpuPainter(SDL_Renderer* renderer) : renderer_(renderer) {}

GpuPainter::~GpuPainter() {
    for (auto& [id, tex] : textures_)
        if (tex) SDL_DestroyTexture(tex);
    for (auto& [key, entry] : texts_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* GpuPainter::TextureFor(const Texture& texture) {
    auto it = textures_.find(texture.id());
    if (it != textures_.end()) return it->second;
    SDL_Texture* tex = nullptr;
    // The renderer keeps its own copy, so the texture need not keep one too.
    const std::vector<std::uint8_t> rgba = texture.TakePixels();
    // Four bytes per pixel. The size must match exactly, since the upload reads width * 4 bytes
    // for each row whatever the buffer holds.
    const std::size_t expected = static_cast<std::size_t>(std::max(texture.width(), 0)) * std::max(texture.height(), 0) * 4;
    if (!rgba.empty() && rgba.size() == expected) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, texture.width(), texture.height());
        if (tex) {
            SDL_UpdateTexture(tex, nullptr, rgba.data(), texture.width() * 4);
            SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
            ++uploads_;
        } else {
            Log::Error("Texture " + texture.source() + ": could not be uploaded (" + SDL_GetError() + "); drawn as nothing");
        }
    }
    // A failure is stored as null too, so a bad texture is not decoded and logged again on every
    // frame.
    textures_.emplace(texture.id(), tex);
    return tex;
}

SDL_Texture* GpuPainter::TextTexture(const TextImage& text) {
    auto it = texts_.find(text.key);
    if (it != texts_.end()) {
        it->second.lastUsed = frame_;
        return it->second.texture;
    }
    const PixelImage& img = text.image;
    // The cache holds premultiplied white; the renderer blends straight alpha.
    std::vector<std::uint32_t> straight(static_cast<std::size_t>(img.width) * img.height);
    // Half-covered white is 0x80808080 premultiplied; straight blending would apply the alpha a
    // second time and darken the edges. Keeping the alpha and restoring white gives 0x80FFFFFF,
    // which the vertex colour then tints.
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x)
            straight[static_cast<std::size_t>(y) * img.width + x] = (img.At(x, y) & 0xFF000000u) | 0x00FFFFFFu;
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
    if (tex) {
        SDL_UpdateTexture(tex, nullptr, straight.data(), img.width * 4);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        ++uploads_;
    }
    texts_[text.key] = {tex, frame_};
    return tex;
}

void GpuPainter::Paint(const DrawList& list, int width, int height, TextCache& text) {
    ++frame_;
    const Color& cc = list.clearColor;
    // The tracking below starts from "no clip set", so a clip left on the renderer is removed
    // first.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, Byte(cc.r), Byte(cc.g), Byte(cc.b), 255);
    SDL_RenderClear(renderer_);
    const IRect screen{0, 0, width, height};
    IRect current = screen;
    bool clipped = false;
    constexpr int kMasks = 16;
    int maskIds[kMasks] = {};
    IRect maskBoxes[kMasks] = {};
    bool maskUsed[kMasks] = {};
    // An ended mask leaves its id behind in the slot, so the used flag has to be checked as well.
    const auto findMask = [&](int id) {
        for (int i = 0; i < kMasks; ++i)
            if (maskUsed[i] && maskIds[i] == id) return i;
        return -1;
    };
    // Corners are ordered top left, top right, bottom left, bottom right in the quad's own space;
    // the two triangles share the edge 1-2.
    static const int kIndices[6] = {0, 1, 2, 2, 1, 3};

    for (const DrawCommand& cmd : list.commands) {
        if (cmd.kind == DrawCommand::Kind::MaskBegin) {
            int slot = findMask(cmd.maskId);
            for (int i = 0; i < kMasks && slot < 0; ++i)
                if (!maskUsed[i]) slot = i;
            // With 16 masks open a further one gets no slot, and the draws inside it are then
            // skipped below.
            if (slot < 0) continue;
            const IRect shape = cmd.texture && cmd.texture->width() > 0 ? QuadBounds(cmd.transform) : IRect{0, 0, 0, 0};
            // An empty box is replaced, not merged: joining 0,0,0,0 with a shape at 50..60 would
            // stretch the box to 0..60.
            if (maskUsed[slot] && maskIds[slot] == cmd.maskId && !maskBoxes[slot].empty()) {
                // Another shape of the same mask: the box grows to hold both.
                const IRect& b = maskBoxes[slot];
                maskBoxes[slot] = shape.empty() ? b : IRect{std::min(b.x0, shape.x0), std::min(b.y0, shape.y0),
                                                            std::max(b.x1, shape.x1), std::max(b.y1, shape.y1)};
            } else {
                maskBoxes[slot] = shape;
            }
            maskUsed[slot] = true;
            maskIds[slot] = cmd.maskId;
            continue;
        }
        if (cmd.kind == DrawCommand::Kind::MaskEnd) {
            const int slot = findMask(cmd.maskId);
            if (slot >= 0) maskUsed[slot] = false;
            continue;
        }
        IRect clip = screen;
        if (cmd.clip) {
            // Edges are rounded, not the width, so adjoining rectangles share an edge: x 10.4 with
            // width 10.2 gives 10..21, and a neighbour starting at 20.6 starts at 21.
            clip = Intersect(clip, {static_cast<int>(std::lround(cmd.clipRect.x)), static_cast<int>(std::lround(cmd.clipRect.y)),
                                    static_cast<int>(std::lround(cmd.clipRect.x + cmd.clipRect.width)),
                                    static_cast<int>(std::lround(cmd.clipRect.y + cmd.clipRect.height))});
        }
        if (cmd.insideMask) {
            const int slot = findMask(cmd.maskId);
            if (slot < 0) continue;
            clip = Intersect(clip, maskBoxes[slot]);
        }
        if (clip.empty()) continue;
        const float fill = Clamp01(cmd.fillAmount);
        // Tested before any texture is fetched, so an invisible command causes no upload.
        if (fill <= 0 || Clamp01(cmd.color.a) <= 0) continue;

        SDL_Texture* tex = nullptr;
        Affine2 t = cmd.transform;
        float su0 = 0, sv0 = 0, su1 = 1, sv1 = 1;  // texture coordinates of the quad's corners
        if (cmd.kind == DrawCommand::Kind::Image) {
            if (!cmd.texture) continue;
            tex = TextureFor(*cmd.texture);
            if (!tex) continue;
            const float tw = static_cast<float>(cmd.texture->width()), th = static_cast<float>(cmd.texture->height());
            Rect s = cmd.source;
            // An empty source means the whole texture. Otherwise x 16, width 32 in a texture 64
            // wide gives 0.25..0.75.
            if (s.width <= 0 || s.height <= 0) s = {0, 0, tw, th};
            su0 = s.x / tw, sv0 = s.y / th, su1 = (s.x + s.width) / tw, sv1 = (s.y + s.height) / th;
        } else if (cmd.kind == DrawCommand::Kind::Text) {
            const TextImage* image = text.Get(cmd.text, cmd.fontSize, cmd.maxWidth, frame_);
            if (!image) continue;
            tex = TextTexture(*image);
            if (!tex) continue;
            t = TextQuad(cmd, image->image.width, image->image.height);
        }
        // A partial fill trims the unit square: 0.25 keeps u 0..0.25 when horizontal, or v 0.75..1
        // when vertical. Positions and texture coordinates both come from the trimmed values, so
        // the picture is cut, not squeezed.
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
        if (fill < 1) {
            if (cmd.fillHorizontal) u1 = fill;
            else v0 = 1 - fill;
        }
        const SDL_Color colour{Byte(cmd.color.r), Byte(cmd.color.g), Byte(cmd.color.b), Byte(cmd.color.a)};
        SDL_Vertex v[4];
        const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
        for (int i = 0; i < 4; ++i) {
            const Vector2 p = t.Apply({us[i], vs[i]});
            v[i].position = {p.x, p.y};
            v[i].color = colour;
            v[i].tex_coord = {su0 + (su1 - su0) * us[i], sv0 + (sv1 - sv0) * vs[i]};
        }
        const bool needClip = clip.x0 != 0 || clip.y0 != 0 || clip.x1 != width || clip.y1 != height;
        // `current` only counts while `clipped` is true; the renderer's clip is changed only when
        // it differs.
        if (needClip && (!clipped || clip.x0 != current.x0 || clip.y0 != current.y0 || clip.x1 != current.x1 ||
                         clip.y1 != current.y1)) {
            const SDL_Rect r{clip.x0, clip.y0, clip.x1 - clip.x0, clip.y1 - clip.y0};
            SDL_RenderSetClipRect(renderer_, &r);
            current = clip;
            clipped = true;
        } else if (!needClip && clipped) {
            SDL_RenderSetClipRect(renderer_, nullptr);
            clipped = false;
        }
        // Without a texture, SDL blends geometry by the renderer's draw mode, which must be set
        // for the colour's alpha to count.
        if (!tex) SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        SDL_RenderGeometry(renderer_, tex, v, 4, kIndices, 6);
    }
    if (clipped) SDL_RenderSetClipRect(renderer_, nullptr);
    if (frame_ % 120 == 0) {
        for (auto it = texts_.begin(); it != texts_.end();) {
            // Adding avoids unsigned wrap-around: frame_ - 600 would be a huge number at frame
            // 120.
            if (it->second.lastUsed + kTextKeepFrames < frame_) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = texts_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

}  // namespace dressup::sdl
