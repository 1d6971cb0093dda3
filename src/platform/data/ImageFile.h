// Picture files: header information without decoding, decoding to RGBA8, and PNG encoding (for
// screenshots and tests). PNG is what the assets are made in and what the web build downloads;
// QOI is a copy the native asset build converts them to, because it decodes many times faster
// (start-up decodes every picture).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dressup {

// Width and height from the file's header.
struct ImageInfo {
    int width = 0;
    int height = 0;
    std::string error;  // empty when the header was read
    bool ok() const { return error.empty(); }
};
using PngInfo = ImageInfo;

// Pixels as RGBA8, straight (not premultiplied) alpha, rows top-down, no padding between rows:
// pixel (x, y) starts at rgba[(y * width + x) * 4].
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;  // empty on success; the image is then non-empty
    bool ok() const { return error.empty(); }
};

enum class ImageFormat { Unknown, Png, Qoi };
// The format the bytes' signature names.
ImageFormat FormatOf(std::span<const std::uint8_t> bytes);

// Reads only the header chunk: cheap enough to size every sprite at start-up.
PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes);
// The header of a QOI file, with the same limits as the full decode applies.
ImageInfo ReadQoiInfo(std::span<const std::uint8_t> bytes);
// ReadPngInfo or ReadQoiInfo by the bytes' signature.
ImageInfo ReadImageInfo(std::span<const std::uint8_t> bytes);
// Decodes any PNG colour type and bit depth (transparency chunks applied) to RGBA8. With
// `shrink` > 1 each pixel of the result is the average of a shrink x shrink block (colours
// weighted by alpha), ShrunkSide() pixels a side, and the full-size picture is never held: a
// big picture drawn small costs only what is drawn.
Image DecodePng(std::span<const std::uint8_t> bytes, int shrink = 1);
// Decodes a QOI file (RGB or RGBA) to RGBA8; `shrink` as for DecodePng. A file that ends before
// its last pixel or lacks its end marker fails as a whole.
Image DecodeQoi(std::span<const std::uint8_t> bytes, int shrink = 1);
// DecodePng or DecodeQoi by the bytes' signature.
Image DecodeImage(std::span<const std::uint8_t> bytes, int shrink = 1);
constexpr int ShrunkSide(int side, int shrink) { return shrink > 1 ? (side + shrink - 1) / shrink : side; }
constexpr int kMaxShrink = 16;
// Encodes `rgba` (width * height * 4 bytes, layout as in Image) as an RGBA8 PNG; empty and an
// `error` text on failure.
std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height, std::string& error);

// Largest accepted width or height; larger headers are rejected before any allocation.
constexpr int kMaxImageSide = 16384;
// Largest accepted picture (8192 x 4096, 128 MiB decoded): a bigger one fails, the run goes on.
// A header is also refused when its pixels could not come out of a file that small.
constexpr std::int64_t kMaxImagePixels = std::int64_t{8192} * 4096;

}  // namespace dressup
