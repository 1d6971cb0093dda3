#include "platform/data/ImageFile.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace dressup {

namespace {

struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

std::string Describe(int err) { return std::string("not a readable PNG: ") + spng_strerror(err); }

// A decoder over `bytes`, header read; nullptr and `error` set on failure.
Ctx OpenHeader(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr, std::string& error) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 8) {
        error = "not a PNG file: too short";
        return nullptr;
    }
    if (!std::equal(kSignature, kSignature + 8, bytes.begin())) {
        error = "not a PNG file: bad signature";
        return nullptr;
    }
    Ctx ctx(spng_ctx_new(0));
    if (!ctx) {
        error = "out of memory";
        return nullptr;
    }
    spng_set_image_limits(ctx.get(), kMaxImageSide, kMaxImageSide);
    // Ancillary chunks (text, profiles) are never needed; bound them against hostile files.
    spng_set_chunk_limits(ctx.get(), 1u << 20, 4u << 20);
    int err = spng_set_png_buffer(ctx.get(), bytes.data(), bytes.size());
    if (!err) err = spng_get_ihdr(ctx.get(), &ihdr);
    if (err) {
        error = err == SPNG_ESIGNATURE ? std::string("not a PNG file: bad signature") : Describe(err);
        return nullptr;
    }
    return ctx;
}

// Checked before the pixel buffer exists: a 72-byte file may claim 16384 x 16384.
bool Affordable(const spng_ihdr& ihdr, std::size_t fileSize, std::string& error) {
    const std::int64_t w = ihdr.width, h = ihdr.height;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w * h > kMaxImagePixels) {
        error = "PNG of " + size + " pixels is larger than the " + std::to_string(kMaxImagePixels) + " allowed";
        return false;
    }
    int channels = 1;
    switch (ihdr.color_type) {
        case SPNG_COLOR_TYPE_TRUECOLOR: channels = 3; break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: channels = 2; break;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: channels = 4; break;
        default: channels = 1; break;
    }
    const std::int64_t rowBytes = (w * channels * ihdr.bit_depth + 7) / 8;
    // Deflate expands at most about 1032 times (a 258-byte match in two bits).
    constexpr std::int64_t kMostExpansion = 1032;
    if (h * rowBytes > static_cast<std::int64_t>(fileSize) * kMostExpansion) {
        error = "PNG claims " + size + " pixels but the file of " + std::to_string(fileSize) +
                " bytes cannot hold them";
        return false;
    }
    return true;
}

}  // namespace

PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes) {
    PngInfo info;
    spng_ihdr ihdr{};
    if (!OpenHeader(bytes, ihdr, info.error)) return info;
    info.width = static_cast<int>(ihdr.width);
    info.height = static_cast<int>(ihdr.height);
    return info;
}

namespace {

// Sums of one output row's blocks: alpha-weighted colour and alpha, per output pixel (a block
// of at most 16 x 16 pixels of 255 x 255 fits 32 bits).
struct ShrinkRow {
    std::vector<std::uint32_t> sums;  // r*a, g*a, b*a, a for each output pixel
    void Add(const std::uint8_t* row, int width, int shrink) {
        std::uint32_t* s = sums.data();
        for (int x0 = 0; x0 < width; x0 += shrink, s += 4) {
            const int x1 = std::min(width, x0 + shrink);
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            for (const std::uint8_t* p = row + static_cast<std::size_t>(x0) * 4; p < row + static_cast<std::size_t>(x1) * 4;
                 p += 4) {
                const std::uint32_t pa = p[3];
                r += p[0] * pa;
                g += p[1] * pa;
                b += p[2] * pa;
                a += pa;
            }
            s[0] += r;
            s[1] += g;
            s[2] += b;
            s[3] += a;
        }
    }
    // Writes the averages of blocks holding `rows` source rows, then starts afresh.
    void Flush(std::uint8_t* out, int width, int outWidth, int shrink, int rows) {
        for (int ox = 0; ox < outWidth; ++ox) {
            std::uint32_t* s = &sums[static_cast<std::size_t>(ox) * 4];
            const int cols = std::min(shrink, width - ox * shrink);
            const std::uint32_t count = static_cast<std::uint32_t>(cols) * static_cast<std::uint32_t>(rows);
            std::uint8_t* o = out + static_cast<std::size_t>(ox) * 4;
            if (s[3] == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>((s[c] + s[3] / 2) / s[3]);
                o[3] = static_cast<std::uint8_t>((s[3] + count / 2) / count);
            }
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }
};

}  // namespace

Image DecodePng(std::span<const std::uint8_t> bytes, int shrink) {
    Image image;
    spng_ihdr ihdr{};
    Ctx ctx = OpenHeader(bytes, ihdr, image.error);
    if (!ctx) return image;
    if (!Affordable(ihdr, bytes.size(), image.error)) return image;
    shrink = std::clamp(shrink, 1, kMaxShrink);
    std::size_t size = 0;
    int err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &size);
    if (err) {
        image.error = Describe(err);
        return image;
    }
    const int width = static_cast<int>(ihdr.width), height = static_cast<int>(ihdr.height);
    if (shrink > 1 && ihdr.interlace_method == 0) {
        // Row by row: only one source row and one row of sums exist at a time.
        err = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
        const int outW = ShrunkSide(width, shrink), outH = ShrunkSide(height, shrink);
        std::vector<std::uint8_t> row(size / static_cast<std::size_t>(height));
        ShrinkRow acc{std::vector<std::uint32_t>(static_cast<std::size_t>(outW) * 4, 0)};
        if (!err) image.rgba.resize(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH) * 4);
        for (int y = 0; y < height && !err; ++y) {
            err = spng_decode_row(ctx.get(), row.data(), row.size());
            if (err == SPNG_EOI) err = 0;
            if (err) break;
            acc.Add(row.data(), width, shrink);
            if (y % shrink == shrink - 1 || y == height - 1)
                acc.Flush(&image.rgba[static_cast<std::size_t>(y / shrink) * static_cast<std::size_t>(outW) * 4], width,
                          outW, shrink, y % shrink + 1);
        }
        if (err) {
            image.rgba.clear();
            image.error = Describe(err);
            return image;
        }
        image.width = outW;
        image.height = outH;
        return image;
    }
    image.rgba.resize(size);
    err = spng_decode_image(ctx.get(), image.rgba.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    if (err) {
        image.rgba.clear();
        image.error = Describe(err);
        return image;
    }
    image.width = width;
    image.height = height;
    if (shrink > 1) {
        // Interlaced: the passes need the whole picture; shrink it afterwards.
        const int outW = ShrunkSide(width, shrink), outH = ShrunkSide(height, shrink);
        std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH) * 4);
        ShrinkRow acc{std::vector<std::uint32_t>(static_cast<std::size_t>(outW) * 4, 0)};
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        for (int y = 0; y < height; ++y) {
            acc.Add(&image.rgba[static_cast<std::size_t>(y) * stride], width, shrink);
            if (y % shrink == shrink - 1 || y == height - 1)
                acc.Flush(&out[static_cast<std::size_t>(y / shrink) * static_cast<std::size_t>(outW) * 4], width, outW,
                          shrink, y % shrink + 1);
        }
        image.rgba = std::move(out);
        image.width = outW;
        image.height = outH;
    }
    return image;
}

std::vector<std::uint8_t> EncodePng(const std::uint8_t* rgba, int width, int height, std::string& error) {
    std::vector<std::uint8_t> out;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) {
        error = "cannot encode an image of " + std::to_string(width) + "x" + std::to_string(height);
        return out;
    }
    Ctx ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        error = "out of memory";
        return out;
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int err = spng_set_ihdr(ctx.get(), &ihdr);
    const std::size_t len = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (!err) err = spng_encode_image(ctx.get(), rgba, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err) {
        error = std::string("cannot encode PNG: ") + spng_strerror(err);
        return out;
    }
    std::size_t pngSize = 0;
    void* png = spng_get_png_buffer(ctx.get(), &pngSize, &err);
    if (!png || err) {
        error = std::string("cannot encode PNG: ") + spng_strerror(err);
        return out;
    }
    const auto* p = static_cast<const std::uint8_t*>(png);
    out.assign(p, p + pngSize);
    std::free(png);
    return out;
}

}  // namespace dressup
