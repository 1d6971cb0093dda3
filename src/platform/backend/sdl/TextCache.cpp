/*
 * Turns strings into premultiplied white images and keeps each under its text, rounded size, wrap
 * and alignment. Get builds that key and returns a stored image on a hit; on a miss it asks Font
 * for an open font, renders, converts the pixels and stores the result, even when nothing came
 * out. SDL_ttf starts at the first font request, not at construction. Callers pass their frame
 * number to Get, which stamps the entry, and Evict compares that stamp to decide what to drop.
 */
#include "platform/backend/sdl/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Log.h"

namespace dressup::sdl {

std::size_t TextCache::KeyHash::operator()(const Key& k) const {
    return std::hash<std::string>()(k.text) ^ static_cast<std::size_t>(static_cast<std::size_t>(k.size) * 0x9E3779B97F4A7C15ull) ^
           (static_cast<std::size_t>(k.wrap) << 20) ^ (static_cast<std::size_t>(k.align + 1) * 0x85EBCA6Bu);
}

TextCache::TextCache() = default;

TextCache::~TextCache() {
    // Fonts must be closed while SDL_ttf is still running, so this comes before TTF_Quit.
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
}

void TextCache::SetFontPath(const std::string& path) {
    // Setting the same path again keeps everything, including an earlier failure; only a different
    // path lets Font try again.
    if (path == fontPath_) return;
    for (auto& [size, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    // This frees the images, so pointers handed out by Get die here. nextKey_ runs on, so new
    // images never reuse an old key.
    entries_.clear();
    fontPath_ = path;
    fontFailed_ = false;
}

TTF_Font* TextCache::Font(int pixelSize) {
    // One failure at any size stops all sizes, even those already open, which keeps the error to a
    // single log line.
    if (fontFailed_) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            Log::Error(std::string("Text: SDL_ttf could not start (") + TTF_GetError() + "); text is not drawn");
            fontFailed_ = true;
            return nullptr;
        }
        ttfReady_ = true;
    }
    TTF_Font* font = TTF_OpenFont(fontPath_.c_str(), pixelSize);
    if (!font) {
        Log::Error("Font " + fontPath_ + ": could not be opened (" + TTF_GetError() + "); text is not drawn");
        fontFailed_ = true;
        return nullptr;
    }
    fonts_[pixelSize] = font;
    return font;
}

const TextImage* TextCache::Get(const std::string& text, float pixelSize, float wrapWidth, int alignment,
                                std::uint64_t frame) {
    if (text.empty()) return nullptr;
    probe_.text = text;
    probe_.size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 512);
    // A width of 0.3 would round to 0, which means no wrapping, so positive widths become at least
    // 1.
    probe_.wrap = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
    probe_.align = std::clamp(alignment, -1, 1);
    auto it = entries_.find(probe_);
    if (it != entries_.end()) {
        it->second->lastUsed = frame;
        // An empty image marks a render that failed earlier; it is not retried while its entry
        // stays.
        return it->second->image.empty() ? nullptr : it->second.get();
    }
    auto entry = std::make_unique<TextImage>();
    entry->key = nextKey_++;
    entry->lastUsed = frame;
    ++renders_;
    if (TTF_Font* font = Font(probe_.size)) {
        const SDL_Color white{255, 255, 255, 255};
#if SDL_TTF_VERSION_ATLEAST(2, 20, 0)
        // Fonts are shared by size: each render sets its own lines' alignment.
        TTF_SetFontWrappedAlign(font, probe_.align < 0   ? TTF_WRAPPED_ALIGN_LEFT
                                      : probe_.align > 0 ? TTF_WRAPPED_ALIGN_RIGHT
                                                         : TTF_WRAPPED_ALIGN_CENTER);
#endif
        // Wrapped rendering also breaks lines at '\n' (a wrap of 0 breaks only there).
        SDL_Surface* rendered = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white,
                                                               static_cast<Uint32>(probe_.wrap));
        SDL_Surface* surface = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (rendered) SDL_FreeSurface(rendered);
        if (surface) {
            PixelImage& img = entry->image;
            img.width = surface->w;
            img.height = surface->h;
            img.pixels.resize(static_cast<std::size_t>(img.width) * img.height);
            SDL_LockSurface(surface);
            for (int y = 0; y < img.height; ++y) {
                // Rows are found by pitch in bytes, since a surface may pad them beyond width * 4.
                const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                                        static_cast<std::size_t>(y) * surface->pitch);
                for (int x = 0; x < img.width; ++x) {
                    // Straight white -> premultiplied: every channel equals alpha.
                    const std::uint32_t a = row[x] >> 24;
                    // Alpha 0x80 gives 0x80808080.
                    img.pixels[static_cast<std::size_t>(y) * img.width + x] = (a << 24) | (a << 16) | (a << 8) | a;
                }
            }
            SDL_UnlockSurface(surface);
            SDL_FreeSurface(surface);
            img.Analyse();
        } else {
            Log::Error(std::string("Text: could not render \"") + text + "\" (" + TTF_GetError() + ")");
        }
    }
    TextImage* out = entry.get();
    // The map owns the image through a pointer, so its address survives rehashing.
    entries_.emplace(probe_, std::move(entry));
    return out->image.empty() ? nullptr : out;
}

void TextCache::Evict(std::uint64_t frame, std::uint64_t frames) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // With lastUsed 10 and frames 5, the entry survives frame 15 and goes at 16.
        if (it->second->lastUsed + frames < frame) it = entries_.erase(it);
        else ++it;
    }
}

}  // namespace dressup::sdl
