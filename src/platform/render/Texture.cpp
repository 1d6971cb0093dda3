#include "platform/render/Texture.h"

#include <atomic>

#include "platform/core/Log.h"
#include "platform/data/ImageFile.h"

namespace dressup {
namespace {
std::atomic<std::uint32_t> g_nextId{1};
}

Texture::Texture(std::string sourcePath, std::vector<unsigned char> fileBytes, int width, int height)
    : source_(std::move(sourcePath)), width_(width), height_(height), id_(g_nextId++),
      fileBytes_(std::move(fileBytes)) {}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : source_(std::move(name)), width_(width), height_(height), id_(g_nextId++), pixels_(std::move(rgba)) {
    std::call_once(decodeOnce_, [] {});
    decoded_ = true;
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    std::call_once(decodeOnce_, [this] {
        Image img = DecodePng(std::span<const std::uint8_t>(fileBytes_.data(), fileBytes_.size()));
        if (img.ok() && img.width == width_ && img.height == height_) {
            pixels_ = std::move(img.rgba);
        } else {
            const std::string why = img.ok() ? "its size differs from its header" : img.error;
            Log::Error("Texture " + source_ + ": could not decode (" + why + "); drawn as nothing");
            pixels_.clear();
        }
        fileBytes_.clear();
        fileBytes_.shrink_to_fit();
        decoded_ = true;
    });
    return pixels_;
}

bool Texture::IsDecoded() const { return decoded_; }

}  // namespace dressup
