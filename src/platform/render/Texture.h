// Texture: the pixels of one image file, decoded on first use (RGBA8, straight alpha, rows top
// down). The headless back end only ever needs the size, so decoding waits until a renderer asks.
//
// A back end that keeps its own converted copy takes the pixels (TakePixels) instead of leaving
// a second copy here; the file bytes stay (they are small), so a later Pixels() or TakePixels()
// simply decodes the file again.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dressup {

class Texture {
public:
    // `fileBytes` are the file's bytes (PNG or QOI); width/height come from the header. With `shrink` > 1 the
    // texture is that many times smaller a side than its file (width() and height() say so) and
    // is decoded straight to that size.
    Texture(std::string sourcePath, std::vector<unsigned char> fileBytes, int width, int height, int shrink = 1);
    // A texture made from pixels directly (tests, generated images).
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& source() const { return source_; }
    // Unique for the run; back ends key their caches on it.
    std::uint32_t id() const { return id_; }
    // Decodes on the first call and keeps the pixels (safe to call from several threads at
    // once); empty on a bad file. The reference stays valid until the next TakePixels().
    const std::vector<std::uint8_t>& Pixels() const;
    // The pixels, handed over: the kept ones when decoded (they are dropped here), otherwise
    // freshly decoded and not kept. A texture made from pixels has no file to decode again, so
    // it hands over a copy. Thread-safe; empty on a bad file (logged once per decode).
    std::vector<std::uint8_t> TakePixels() const;
    // The same `shrink` times smaller a side (ShrunkSide of width() and height()), decoded
    // straight to that size, so the full picture is never held; any kept pixels are dropped.
    // A texture made from pixels has no file to shrink: it hands over a full-size copy (check
    // the size). shrink 1 is TakePixels().
    std::vector<std::uint8_t> TakePixels(int shrink) const;
    // True while decoded pixels are kept here.
    bool IsDecoded() const;

private:
    std::vector<std::uint8_t> Decode(int shrink = 1) const;

    std::string source_;
    int width_ = 0, height_ = 0;
    std::uint32_t id_;
    int shrink_ = 1;
    bool fromPixels_ = false;
    std::vector<unsigned char> fileBytes_;
    mutable std::mutex mutex_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable bool decoded_ = false;
};

}  // namespace dressup
