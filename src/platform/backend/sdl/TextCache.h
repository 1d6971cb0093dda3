// TextCache: text rendered once with SDL_ttf (white, so colour is a tint and a colour change
// costs nothing), kept while it is drawn. Fonts are opened once per pixel size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/backend/sdl/SoftRaster.h"

struct _TTF_Font;

namespace dressup::sdl {

struct TextImage {
    PixelImage image;        // premultiplied white glyphs
    std::uint64_t key = 0;   // unique for the run (cache keys of scaled copies and GPU textures)
    std::uint64_t lastUsed = 0;
};

class TextCache {
public:
    TextCache();
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The font file; an unreadable one logs one error line and text draws as nothing.
    void SetFontPath(const std::string& path);
    const std::string& fontPath() const { return fontPath_; }

    // The rendered text at `pixelSize` (rounded), wrapped at `wrapWidth` pixels when > 0, its
    // lines aligned within the image by `alignment` (-1 left, 0 centre, 1 right).
    // Null when there is nothing to draw (empty text, no font).
    const TextImage* Get(const std::string& text, float pixelSize, float wrapWidth, int alignment, std::uint64_t frame);
    // Drops texts not drawn for `frames` frames.
    void Evict(std::uint64_t frame, std::uint64_t frames);

    // Texts rendered so far (cache misses).
    std::uint64_t renders() const { return renders_; }
    std::size_t size() const { return entries_.size(); }

private:
    _TTF_Font* Font(int pixelSize);

    struct Key {
        std::string text;
        int size = 0, wrap = 0, align = 0;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    std::string fontPath_;
    bool fontFailed_ = false;
    bool ttfReady_ = false;
    std::map<int, _TTF_Font*> fonts_;
    std::unordered_map<Key, std::unique_ptr<TextImage>, KeyHash> entries_;
    Key probe_;  // reused lookup key, so a warm lookup does not allocate
    std::uint64_t nextKey_ = 1;
    std::uint64_t renders_ = 0;
};

}  // namespace dressup::sdl
