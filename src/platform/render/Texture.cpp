/*
 * Turns the stored file bytes of a picture into RGBA pixels on request. Decode is the one place
 * that runs the decoder; Pixels keeps the result under mutex_, while TakePixels gives pixels away
 * and leaves the texture undecoded, so the next request decodes again. Textures made from pixels
 * have no file bytes, so they start decoded and keep what they hold.
 */
#include "platform/render/Texture.h"

#include <atomic>

#include "platform/core/Log.h"
#include "platform/data/ImageFile.h"

namespace dressup {
namespace {
std::atomic<std::uint32_t> g_nextId{1};
}

Texture::Texture(std::string sourcePath, std::vector<unsigned char> fileBytes, int width, int height, int shrink)
    : source_(std::move(sourcePath)), width_(ShrunkSide(width, shrink)), height_(ShrunkSide(height, shrink)),
      id_(g_nextId++), shrink_(shrink), fileBytes_(std::move(fileBytes)) {}

Texture::Texture(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : source_(std::move(name)), width_(width), height_(height), id_(g_nextId++), fromPixels_(true),
      pixels_(std::move(rgba)), decoded_(true) {}

std::vector<std::uint8_t> Texture::Decode(int shrink) const {
    // Shrinking the shrunk picture again is shrinking the file by the product (sides round up
    // the same either way).
    Image img = DecodeImage(std::span<const std::uint8_t>(fileBytes_.data(), fileBytes_.size()), shrink_ * shrink);
    // Callers get either pixels of exactly the promised size or an empty vector, so a picture that
    // disagrees with its header counts as a failure.
    if (img.ok() && img.width == ShrunkSide(width_, shrink) && img.height == ShrunkSide(height_, shrink))
        return std::move(img.rgba);
    const std::string why = img.ok() ? "its size differs from its header" : img.error;
    Log::Error("Texture " + source_ + ": could not decode (" + why + "); drawn as nothing");
    return {};
}

const std::vector<std::uint8_t>& Texture::Pixels() const {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!decoded_) {
        pixels_ = Decode();
        // Set after a failed decode too, so a bad file is not decoded and logged again on every
        // call.
        decoded_ = true;
    }
    return pixels_;
}

std::vector<std::uint8_t> Texture::TakePixels() const {
    std::unique_lock<std::mutex> lock(mutex_);
    if (fromPixels_) return pixels_;
    if (decoded_) {
        decoded_ = false;
        std::vector<std::uint8_t> out;
        out.swap(pixels_);
        return out;
    }
    // Decoding does not touch the kept state, so other textures' users need not wait on it.
    lock.unlock();
    return Decode();
}

std::vector<std::uint8_t> Texture::TakePixels(int shrink) const {
    // A combined shrink beyond kMaxShrink also falls back to the unshrunk pixels, so callers must
    // compare sizes.
    if (shrink <= 1 || fromPixels_ || shrink_ * shrink > kMaxShrink) return TakePixels();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (decoded_) {
            decoded_ = false;
            // Swapping with a temporary frees the memory; clear() would keep the capacity.
            std::vector<std::uint8_t>().swap(pixels_);
        }
    }
    return Decode(shrink);
}

bool Texture::IsDecoded() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return decoded_;
}

}  // namespace dressup
