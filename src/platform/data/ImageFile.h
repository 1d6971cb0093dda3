// PNG files: header information without decoding, decoding to RGBA8 and encoding (for
// screenshots and tests).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dressup {

// Width and height from the PNG header.
struct PngInfo {
    int width = 0;
    int height = 0;
    std::string error;  // empty when the header was read
    bool ok() const { return error.empty(); }
};

// Pixels as RGBA8, straight (not premultiplied) alpha, rows top-down, no padding between rows:
// pixel (x, y) starts at rgba[(y * width + x) * 4].
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::string error;  // empty on success; the image is then non-empty
    bool ok() const { return error.empty(); }
};

// Reads only the header chunk: cheap enough to size every sprite at start-up.
PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes);
// Decodes any PNG colour type and bit depth (transparency chunks applied) to RGBA8. With
// `shrink` > 1 each pixel of the result is the average of a shrink x shrink block (colours
// weighted by alpha), ShrunkSide() pixels a side, and the full-size picture is never held: a
// big picture drawn small costs only what is drawn.
Image DecodePng(std::span<const std::uint8_t> bytes, int shrink = 1);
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
