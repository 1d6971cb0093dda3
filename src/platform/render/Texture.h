// Texture: the pixels of one image file, decoded on first use (RGBA8, straight alpha, rows top
// down). The headless back end only ever needs the size, so decoding waits until a renderer asks.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace dressup {

class Texture {
public:
    // `fileBytes` are the PNG bytes; width/height come from the header.
    Texture(std::string sourcePath, std::vector<unsigned char> fileBytes, int width, int height);
    // A texture made from pixels directly (tests, generated images).
    Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    const std::string& source() const { return source_; }
    // Unique for the run; back ends key their caches on it.
    std::uint32_t id() const { return id_; }
    // Decodes on the first call (safe to call from several threads at once); empty on a bad file.
    const std::vector<std::uint8_t>& Pixels() const;
    bool IsDecoded() const;

private:
    std::string source_;
    int width_ = 0, height_ = 0;
    std::uint32_t id_;
    mutable std::vector<unsigned char> fileBytes_;
    mutable std::vector<std::uint8_t> pixels_;
    mutable std::once_flag decodeOnce_;
    mutable bool decoded_ = false;
};

}  // namespace dressup
