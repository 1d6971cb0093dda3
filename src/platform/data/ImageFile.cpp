/*
 * Turns PNG and QOI bytes already in memory into RGBA8 pixels, optionally reduced by a whole
 * factor a side, and encodes RGBA8 pixels as PNG. Each decoder first checks the header and whether
 * the file is long enough for the size it claims, and only then allocates pixels. PNG goes through
 * libspng, QOI through the stream decoder here, and both feed rows in order to one shared
 * shrinking step, which averages blocks of pixels. Failures are not thrown: they come back as text
 * in the result's error field, or in the `error` argument when encoding.
 */
#include "platform/data/ImageFile.h"

#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace dressup {

namespace {

// Frees the libspng context on every path, so the early returns below need no cleanup of their
// own.
struct CtxDeleter {
    void operator()(spng_ctx* c) const { spng_ctx_free(c); }
};
using Ctx = std::unique_ptr<spng_ctx, CtxDeleter>;

std::string Describe(int err) { return std::string("not a readable PNG: ") + spng_strerror(err); }

// A decoder over `bytes`, header read; nullptr and `error` set on failure.
Ctx OpenHeader(std::span<const std::uint8_t> bytes, spng_ihdr& ihdr, std::string& error) {
    static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The length comes first because the comparison below reads eight bytes whatever the span
    // holds.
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
    // The limits must be set before the header is read: spng_get_ihdr then fails for a larger
    // side, and callers can convert the sides to int.
    spng_set_image_limits(ctx.get(), kMaxImageSide, kMaxImageSide);
    // Ancillary chunks (text, profiles) are never needed; bound them against hostile files.
    spng_set_chunk_limits(ctx.get(), 1u << 20, 4u << 20);
    // libspng reads from this buffer in place and makes no copy, so `bytes` must outlive the
    // returned context.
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
    // 64-bit, so that neither the pixel count nor the row size below can overflow.
    const std::int64_t w = ihdr.width, h = ihdr.height;
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w * h > kMaxImagePixels) {
        error = "PNG of " + size + " pixels is larger than the " + std::to_string(kMaxImagePixels) + " allowed";
        return false;
    }
    // Samples stored per pixel in the file, not in the RGBA output. Greyscale and palette images
    // both take the default: one sample or one index.
    int channels = 1;
    switch (ihdr.color_type) {
        case SPNG_COLOR_TYPE_TRUECOLOR: channels = 3; break;
        case SPNG_COLOR_TYPE_GRAYSCALE_ALPHA: channels = 2; break;
        case SPNG_COLOR_TYPE_TRUECOLOR_ALPHA: channels = 4; break;
        default: channels = 1; break;
    }
    // Bits rounded up to whole bytes: 10 pixels of 1-bit grey give (10 + 7) / 8 = 2 bytes. The
    // filter byte before each row is left out, so the estimate stays on the low side and does not
    // turn away a valid file.
    const std::int64_t rowBytes = (w * channels * ihdr.bit_depth + 7) / 8;
    // Deflate expands at most about 1032 times (a 258-byte match in two bits).
    constexpr std::int64_t kMostExpansion = 1032;
    // For example, 72 bytes can inflate to at most 72 * 1032 = 74304 bytes, while 16384 x 16384 at
    // one bit a pixel needs 33554432.
    if (h * rowBytes > static_cast<std::int64_t>(fileSize) * kMostExpansion) {
        error = "PNG claims " + size + " pixels but the file of " + std::to_string(fileSize) +
                " bytes cannot hold them";
        return false;
    }
    return true;
}

}  // namespace

// Reads the header only. The pixel count and the file length are weighed in DecodePng, so success
// here does not promise that the picture will decode.
PngInfo ReadPngInfo(std::span<const std::uint8_t> bytes) {
    ImageInfo info;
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
    // Adds one source row to the running sums. With width 10 and shrink 4 the blocks cover columns
    // 0-3, 4-7 and 8-9, so `sums` needs an entry for the narrower last block too.
    void Add(const std::uint8_t* row, int width, int shrink) {
        std::uint32_t* s = sums.data();
        for (int x0 = 0; x0 < width; x0 += shrink, s += 4) {
            const int x1 = std::min(width, x0 + shrink);
            std::uint32_t r = 0, g = 0, b = 0, a = 0;
            for (const std::uint8_t* p = row + static_cast<std::size_t>(x0) * 4; p < row + static_cast<std::size_t>(x1) * 4;
                 p += 4) {
                const std::uint32_t pa = p[3];
                // Weighting by alpha keeps the colour stored under transparent pixels from
                // bleeding into the average.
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
            // Blocks at the right edge may be narrower: for width 10 and shrink 4, block 2 has
            // min(4, 10 - 8) = 2 columns. Dividing by the full 16 would fade the edge.
            const int cols = std::min(shrink, width - ox * shrink);
            const std::uint32_t count = static_cast<std::uint32_t>(cols) * static_cast<std::uint32_t>(rows);
            std::uint8_t* o = out + static_cast<std::size_t>(ox) * 4;
            // A fully transparent block has no colour to average, and the division by the alpha
            // sum below would be by zero.
            if (s[3] == 0) {
                o[0] = o[1] = o[2] = o[3] = 0;
            } else {
                // Colour is divided by the alpha sum, alpha by the pixel count, both rounded to
                // nearest. One opaque red pixel beside one transparent pixel gives red (65025 +
                // 127) / 255 = 255 and alpha (255 + 1) / 2 = 128: still pure red, half as opaque.
                for (int c = 0; c < 3; ++c) o[c] = static_cast<std::uint8_t>((s[c] + s[3] / 2) / s[3]);
                o[3] = static_cast<std::uint8_t>((s[3] + count / 2) / count);
            }
            s[0] = s[1] = s[2] = s[3] = 0;
        }
    }
};

// Fills `image` with the width x height picture `shrink` times smaller a side, reading its rows
// in order through `rowAt(y)` (RGBA8; null when the row cannot be had, which fails the shrink).
template <class RowAt>
bool ShrinkRows(int width, int height, int shrink, RowAt rowAt, Image& image) {
    // These sides must count a partial last block as a whole one, because Add and Flush walk such
    // blocks as well.
    const int outW = ShrunkSide(width, shrink), outH = ShrunkSide(height, shrink);
    ShrinkRow acc{std::vector<std::uint32_t>(static_cast<std::size_t>(outW) * 4, 0)};
    std::vector<std::uint8_t> out(static_cast<std::size_t>(outW) * static_cast<std::size_t>(outH) * 4);
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rowAt(y);
        if (!row) return false;
        acc.Add(row, width, shrink);
        // A block row ends at its last source row or at the bottom of the picture. With height 10
        // and shrink 4, the flushes come at y = 3, 7 and 9, the last one with 9 % 4 + 1 = 2 rows.
        if (y % shrink == shrink - 1 || y == height - 1)
            acc.Flush(&out[static_cast<std::size_t>(y / shrink) * static_cast<std::size_t>(outW) * 4], width, outW, shrink,
                      y % shrink + 1);
    }
    // `image` is touched only once every row has arrived, so a failed shrink leaves it as it was.
    image.rgba = std::move(out);
    image.width = outW;
    image.height = outH;
    return true;
}

}  // namespace

// Takes one of three paths: straight into the full picture, row by row into the shrinker, or, for
// interlaced files, the full picture first and the shrinker after. A result with `error` set
// carries no pixels.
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
        // The decoded size divided by the height is one RGBA8 row.
        std::vector<std::uint8_t> row(size / static_cast<std::size_t>(height));
        // Ignores the row number, since libspng hands rows out in sequence and ShrinkRows asks for
        // them in that same order.
        const auto next = [&](int) -> const std::uint8_t* {
            err = spng_decode_row(ctx.get(), row.data(), row.size());
            // libspng reports the end of the image together with the last row, whose pixels are
            // valid, so this code counts as success.
            if (err == SPNG_EOI) err = 0;
            return err ? nullptr : row.data();
        };
        // ShrinkRows fails only when `next` returns null, which happens only with `err` set, so
        // the message below always has a real error code.
        if (err || !ShrinkRows(width, height, shrink, next, image)) {
            image = Image{};
            image.error = Describe(err);
        }
        return image;
    }
    image.rgba.resize(size);
    // SPNG_DECODE_TRNS applies the file's transparency chunk; without it, palette or key-colour
    // transparency would come out opaque.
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
        const std::vector<std::uint8_t> whole = std::move(image.rgba);
        const std::size_t stride = static_cast<std::size_t>(width) * 4;
        // The result can be ignored because this row source never returns null. ShrinkRows also
        // replaces the full-size width and height set above.
        ShrinkRows(width, height, shrink, [&](int y) { return &whole[static_cast<std::size_t>(y) * stride]; }, image);
    }
    return image;
}

namespace {

// Signature 4, width 4, height 4, channels 1 and colour space 1 make 14 bytes; the offsets 4, 8,
// 12 and 13 used in QoiHeader follow from this layout.
constexpr std::size_t kQoiHeaderSize = 14;
constexpr std::uint8_t kQoiEndMarker[8] = {0, 0, 0, 0, 0, 0, 0, 1};

// Each byte is widened to unsigned before shifting, so a top byte of 0x80 or more does not shift
// into a sign bit. Bytes 00 00 01 40 give 320.
std::uint32_t BigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

bool HasQoiSignature(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && std::memcmp(bytes.data(), "qoif", 4) == 0;
}

// The header, checked before the pixel buffer exists (a 22-byte file may claim 16384 x 16384).
ImageInfo QoiHeader(std::span<const std::uint8_t> bytes) {
    ImageInfo info;
    if (!HasQoiSignature(bytes)) {
        info.error = bytes.size() < 4 ? "not a QOI file: too short" : "not a QOI file: bad signature";
        return info;
    }
    // Ensures that header and end marker both fit, which keeps the subtraction below and the
    // pointers made in DecodeQoi in range.
    if (bytes.size() < kQoiHeaderSize + sizeof kQoiEndMarker) {
        info.error = "not a QOI file: too short";
        return info;
    }
    const std::int64_t w = BigEndian32(bytes.data() + 4), h = BigEndian32(bytes.data() + 8);
    const int channels = bytes[12], colourSpace = bytes[13];
    const std::string size = std::to_string(w) + "x" + std::to_string(h);
    if (w == 0 || h == 0 || (channels != 3 && channels != 4) || colourSpace > 1) {
        info.error = "not a readable QOI: bad header (" + size + ", " + std::to_string(channels) + " channels)";
        return info;
    }
    // The sides are tested before the product: two unchecked 32-bit sides could overflow even 64
    // signed bits when multiplied.
    if (w > kMaxImageSide || h > kMaxImageSide || w * h > kMaxImagePixels) {
        info.error = "QOI of " + size + " pixels is larger than the " + std::to_string(kMaxImagePixels) +
                     " (at most " + std::to_string(kMaxImageSide) + " a side) allowed";
        return info;
    }
    // One byte of data codes at most 62 pixels (a run).
    const std::int64_t dataBytes = static_cast<std::int64_t>(bytes.size() - kQoiHeaderSize - sizeof kQoiEndMarker);
    // With 100 data bytes the limit is 6200 pixels; a bare 22-byte file has no data bytes, so any
    // size it claims is refused.
    if (w * h > dataBytes * 62) {
        info.error = "QOI claims " + size + " pixels but the file of " + std::to_string(bytes.size()) +
                     " bytes cannot hold them";
        return info;
    }
    info.width = static_cast<int>(w);
    info.height = static_cast<int>(h);
    return info;
}

// The chunk stream after the header, decoded a row (or a whole picture) at a time: a run may
// carry on into the next row. Every read is checked against the end of the data.
class QoiStream {
public:
    // `dataEnd` is where the end marker starts, so Read cannot take marker bytes for chunks.
    QoiStream(const std::uint8_t* data, const std::uint8_t* dataEnd) : p_(data), end_(dataEnd) {}

    // Writes `count` RGBA pixels to `out`; false when the data ends first.
    bool Read(std::uint8_t* out, std::size_t count) {
        std::uint8_t* o = out;
        std::uint8_t* const stop = out + count * 4;
        while (o < stop) {
            // A run is paid out before another byte is read, and what does not fit stays for the
            // next call: a run of 15 met at the start of a 10-pixel row fills that row and leaves
            // 5.
            if (run_ > 0) {
                const std::size_t n = std::min(run_, static_cast<std::size_t>(stop - o) / 4);
                for (std::size_t i = 0; i < n; ++i, o += 4) std::memcpy(o, px_, 4);
                run_ -= n;
                continue;
            }
            if (p_ >= end_) return false;
            const unsigned op = *p_++;
            // These two values must be tested before the two-bit tags, since their top bits are
            // also those of a run.
            if (op == 0xFE || op == 0xFF) {  // RGB, RGBA
                // The three-byte form leaves px_[3] alone, so alpha carries over from the previous
                // pixel.
                const std::size_t n = op == 0xFE ? 3 : 4;
                if (static_cast<std::size_t>(end_ - p_) < n) return false;
                std::memcpy(px_, p_, n);
                p_ += n;
            } else {
                switch (op >> 6) {
                    case 0:  // index
                        // The top two bits are zero here, so `op` itself is the slot, 0 to 63.
                        std::memcpy(px_, index_[op], 4);
                        break;
                    case 1:  // small difference
                        // Each two-bit field holds a difference of -2 to 1, stored with 2 added.
                        // The cast wraps modulo 256, so 0 - 2 becomes 254, as the format expects.
                        px_[0] = static_cast<std::uint8_t>(px_[0] + ((op >> 4) & 3) - 2);
                        px_[1] = static_cast<std::uint8_t>(px_[1] + ((op >> 2) & 3) - 2);
                        px_[2] = static_cast<std::uint8_t>(px_[2] + (op & 3) - 2);
                        break;
                    case 2: {  // difference carried by green
                        if (p_ >= end_) return false;
                        const unsigned next = *p_++;
                        // Green moves by -32 to 31, and red and blue by green's step plus -8 to 7.
                        // Bytes A5 9A give green 37 - 32 = 5, red 5 - 8 + 9 = 6 and blue 5 - 8 +
                        // 10 = 7.
                        const int green = static_cast<int>(op & 0x3F) - 32;
                        px_[0] = static_cast<std::uint8_t>(px_[0] + green - 8 + static_cast<int>(next >> 4));
                        px_[1] = static_cast<std::uint8_t>(px_[1] + green);
                        px_[2] = static_cast<std::uint8_t>(px_[2] + green - 8 + static_cast<int>(next & 0x0F));
                        break;
                    }
                    default:  // run of the previous pixel
                        // Lengths are 1 to 62, as 0xFE and 0xFF were taken above. `continue`
                        // returns to the loop head, which writes the pixels out.
                        run_ = (op & 0x3F) + 1;
                        continue;
                }
            }
            // The slot is a hash fixed by the format, and a different formula would make later
            // index chunks fetch wrong colours. Opaque black lands in 255 * 11 % 64 = 53.
            std::memcpy(index_[(px_[0] * 3 + px_[1] * 5 + px_[2] * 7 + px_[3] * 11) % 64], px_, 4);
            std::memcpy(o, px_, 4);
            o += 4;
        }
        return true;
    }
    // True when the data stopped exactly at the last pixel and the end marker follows.
    bool EndsAt(const std::uint8_t* fileEnd) const {
        // A run left over means the data codes more pixels than the header declares, so it counts
        // as damage too.
        return run_ == 0 && fileEnd - p_ == static_cast<std::ptrdiff_t>(sizeof kQoiEndMarker) &&
               std::memcmp(p_, kQoiEndMarker, sizeof kQoiEndMarker) == 0;
    }

private:
    const std::uint8_t* p_;
    const std::uint8_t* end_;
    // The format starts from opaque black and an all-zero index; the first chunks may refer to
    // either.
    std::uint8_t px_[4] = {0, 0, 0, 255};
    std::uint8_t index_[64][4] = {};
    std::size_t run_ = 0;
};

}  // namespace

// Looks at the signature alone, so a recognised format may still fail to decode.
ImageFormat FormatOf(std::span<const std::uint8_t> bytes) {
    if (bytes.size() >= 8 && bytes[0] == 0x89 && std::memcmp(bytes.data() + 1, "PNG\r\n\x1A\n", 7) == 0)
        return ImageFormat::Png;
    if (HasQoiSignature(bytes)) return ImageFormat::Qoi;
    return ImageFormat::Unknown;
}

ImageInfo ReadQoiInfo(std::span<const std::uint8_t> bytes) { return QoiHeader(bytes); }

ImageInfo ReadImageInfo(std::span<const std::uint8_t> bytes) {
    // Unknown data goes to the PNG reader, whose signature check supplies the error text.
    return FormatOf(bytes) == ImageFormat::Qoi ? ReadQoiInfo(bytes) : ReadPngInfo(bytes);
}

Image DecodeQoi(std::span<const std::uint8_t> bytes, int shrink) {
    Image image;
    const ImageInfo info = QoiHeader(bytes);
    if (!info.ok()) {
        image.error = info.error;
        return image;
    }
    shrink = std::clamp(shrink, 1, kMaxShrink);
    const int width = info.width, height = info.height;
    const std::uint8_t* fileEnd = bytes.data() + bytes.size();
    // One stream serves the whole picture: its previous pixel, index and pending run must survive
    // from row to row.
    QoiStream stream(bytes.data() + kQoiHeaderSize, fileEnd - sizeof kQoiEndMarker);
    bool whole = true;
    if (shrink == 1) {
        image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
        whole = stream.Read(image.rgba.data(), static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        image.width = width;
        image.height = height;
    } else {
        // Row by row, as for PNG: the full-size picture is never held.
        std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 4);
        whole = ShrinkRows(width, height, shrink, [&](int) -> const std::uint8_t* {
            return stream.Read(row.data(), static_cast<std::size_t>(width)) ? row.data() : nullptr;
        }, image);
    }
    // Both decoding paths meet here. The marker is checked only after all pixels were read, and a
    // failure drops the whole picture, including the size set above.
    if (!whole || !stream.EndsAt(fileEnd)) {
        image = Image{};
        image.error = whole ? "not a readable QOI: damaged (no end marker after the last pixel)"
                            : "not a readable QOI: the data ends before the last pixel";
    }
    return image;
}

Image DecodeImage(std::span<const std::uint8_t> bytes, int shrink) {
    return FormatOf(bytes) == ImageFormat::Qoi ? DecodeQoi(bytes, shrink) : DecodePng(bytes, shrink);
}

// Expects width * height * 4 bytes of RGBA with no padding between rows. Returns an empty vector
// and sets `error` on failure; `error` is not cleared on success.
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
    // Makes libspng collect the output in memory of its own; spng_get_png_buffer below depends on
    // this.
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(width);
    ihdr.height = static_cast<std::uint32_t>(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int err = spng_set_ihdr(ctx.get(), &ihdr);
    const std::size_t len = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    // SPNG_FMT_PNG says the pixels already have the layout given in the header, so it must stay
    // 8-bit RGBA to match `len`. The finalize flag writes the closing chunk.
    if (!err) err = spng_encode_image(ctx.get(), rgba, len, SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE);
    if (err) {
        error = std::string("cannot encode PNG: ") + spng_strerror(err);
        return out;
    }
    std::size_t pngSize = 0;
    // Ownership of the buffer passes to the caller here: the context no longer frees it, hence the
    // copy and std::free below.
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
