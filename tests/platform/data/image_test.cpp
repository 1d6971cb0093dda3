/*
 * Checks the reading and writing of PNG and QOI images by building small files in memory, damaging
 * or relabelling some of them, and comparing what the decoders give back. Pixel makers feed the
 * encoders, and the encoded bytes go to the decoders either as they are or with header fields
 * patched. Expected pixels are packed RGBA, four bytes each, top row first. QOI results are
 * compared with PNG results for the same pixels, so the two decoders check each other. Oversized
 * headers are also judged by how far the process's peak memory rises.
 */
#include <gtest/gtest.h>

#include <spng.h>
// The format's reference encoder, so the decoder is checked against files it did not write.
#define QOI_IMPLEMENTATION
#include <qoi.h>

#include <cstdlib>

#include <sys/resource.h>

#include "platform/data/ImageFile.h"

namespace dressup::test {
namespace {

// 3x2 pixels, every one different, with partial alpha.
std::vector<std::uint8_t> SamplePixels() {
    // Red depends only on the column and green only on the row, so a mirrored or flipped result
    // cannot equal the original. The pixel at x 2, y 1 is 90, 120, 100 with alpha 255 - 5 * 30 =
    // 105.
    std::vector<std::uint8_t> px;
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            px.push_back(static_cast<std::uint8_t>(10 + x * 40));
            px.push_back(static_cast<std::uint8_t>(20 + y * 100));
            px.push_back(static_cast<std::uint8_t>(x * y * 50));
            px.push_back(static_cast<std::uint8_t>(255 - (y * 3 + x) * 30));
        }
    return px;
}

std::vector<std::uint8_t> SamplePng() {
    std::string error;
    // The temporary vector lives until the end of this full expression, so its data pointer stays
    // valid during the call.
    auto png = EncodePng(SamplePixels().data(), 3, 2, error);
    EXPECT_TRUE(error.empty()) << error;
    return png;
}

// A grey-scale 8-bit PNG, encoded straight through libspng, to check conversion to RGBA.
std::vector<std::uint8_t> GreyPng(const std::vector<std::uint8_t>& grey, int w, int h) {
    // grey must hold w * h bytes, one per pixel, because the header set below declares 8-bit
    // grey-scale.
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(w);
    ihdr.height = static_cast<std::uint32_t>(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    spng_set_ihdr(ctx, &ihdr);
    // SPNG_FMT_PNG says the pixels are already laid out as the header describes, and
    // SPNG_ENCODE_FINALIZE also writes the closing chunk.
    EXPECT_EQ(spng_encode_image(ctx, grey.data(), grey.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
    std::size_t size = 0;
    int err = 0;
    // libspng hands the finished buffer over to the caller, who must release it with free, so the
    // bytes are copied into the vector first.
    auto* buf = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &size, &err));
    std::vector<std::uint8_t> out(buf, buf + size);
    std::free(buf);
    spng_ctx_free(ctx);
    return out;
}

TEST(Png, HeaderGivesTheSize) {
    const PngInfo info = ReadPngInfo(SamplePng());
    ASSERT_TRUE(info.ok()) << info.error;
    EXPECT_EQ(info.width, 3);
    EXPECT_EQ(info.height, 2);
}

TEST(Png, DecodesToStraightRgbaTopDown) {
    const Image image = DecodePng(SamplePng());
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 2);
    // Equality with the source also shows that colours are not multiplied by alpha: the last pixel
    // has alpha 105 and still its red of 90.
    EXPECT_EQ(image.rgba, SamplePixels());
    // Bottom-right pixel of the first row vs the second: rows are not flipped.
    EXPECT_EQ(image.rgba[(1 * 3 + 2) * 4 + 1], 120);
}

TEST(Png, OtherColourTypesBecomeRgba) {
    // Each grey value is repeated into red, green and blue with alpha 255, so 4 bytes of input
    // become 16.
    const Image image = DecodePng(GreyPng({0, 128, 255, 7}, 2, 2));
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 7, 7, 7, 255}));
}

TEST(Png, BadFilesGiveClearErrors) {
    const std::vector<std::uint8_t> png = SamplePng();
    // Signature, header chunk, an empty data chunk and the closing chunk already take 57 bytes, so
    // half the file plus 8 keeps at least 36. That covers the 33 bytes up to the end of the header
    // chunk, which the last check of this test relies on.
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2 + 8));
    std::vector<std::uint8_t> badCrc = png;
    // The closing chunk takes 12 bytes and the checksum before it 4, so 20 from the end still
    // falls in the data that checksum covers.
    badCrc[png.size() - 20] ^= 0xFF;  // inside the image data
    const std::vector<std::uint8_t> notPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0};
    struct Case { const char* name; std::vector<std::uint8_t> bytes; const char* message; };
    const Case cases[] = {
        {"empty", {}, "too short"},
        {"another format", notPng, "signature"},
        {"truncated", truncated, "PNG"},
        {"damaged data", badCrc, "PNG"},
    };
    for (const Case& c : cases) {
        const Image image = DecodePng(c.bytes);
        EXPECT_FALSE(image.ok()) << c.name;
        // A failed decode must hand back no pixels, even if the damage comes late in the file.
        EXPECT_TRUE(image.rgba.empty()) << c.name;
        EXPECT_NE(image.error.find(c.message), std::string::npos) << c.name << ": " << image.error;
    }
    EXPECT_FALSE(ReadPngInfo(notPng).ok());
    EXPECT_TRUE(ReadPngInfo(truncated).ok());  // the header alone is intact
}

// The sample with a header that claims another size (its checksum made right again).
std::vector<std::uint8_t> Claiming(std::uint32_t w, std::uint32_t h) {
    // After the 8-byte signature come the header chunk's length at 8, its type at 12, its 13 data
    // bytes from 16 and its checksum at 29. Width and height are the first eight data bytes,
    // big-endian, so 4000 is stored as 00 00 0F A0.
    auto png = SamplePng();
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    // PNG's CRC-32 starts from all ones, takes the low bit first and is inverted at the end. It
    // covers type and data but not the length, hence the 17 bytes from 12 to 28. With a stale
    // checksum the file could be refused for that alone, and the size checks would go untested.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {  // chunk type and header data
        crc ^= png[static_cast<std::size_t>(i)];
        for (int k = 0; k < 8; ++k) crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320u : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    for (int i = 0; i < 4; ++i) png[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
    return png;
}

long PeakKilobytes() {
    // ru_maxrss is in kilobytes on Linux and is a high-water mark that never falls, so the
    // difference of two calls is how far the mark rose between them.
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(Png, AHeaderClaimingMorePixelsThanAllowedOrHeldFailsBeforeAllocating) {
    ASSERT_EQ(ReadPngInfo(Claiming(3, 2)).width, 3);  // the patching itself keeps a valid file
    // 16384 x 16384 is 268,435,456 pixels, over the limit. 4000 x 4000 is 16,000,000, within it,
    // so that header has to be refused because so small a file cannot hold that many pixels.
    const struct { std::uint32_t w, h; const char* message; } cases[] = {
        {16384, 16384, "PNG of 16384x16384 pixels is larger than the 33554432 allowed"},
        {4000, 4000, "PNG claims 4000x4000 pixels but the file of "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const auto png = Claiming(c.w, c.h);
        EXPECT_LT(png.size(), 100u);
        const long before = PeakKilobytes();
        const Image image = DecodePng(png);
        // At four bytes a pixel the 4000 x 4000 image would need 64,000,000 bytes, well above the
        // 32 MiB rise permitted here.
        EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
        EXPECT_FALSE(image.ok());
        EXPECT_NE(image.error.find(c.message), std::string::npos) << image.error;
        EXPECT_TRUE(image.rgba.empty());
    }
}

TEST(Png, EncodeRejectsEmptyImages) {
    std::string error;
    const std::uint8_t px[4] = {};
    // The buffer holds one real pixel, so the zero width is what is refused. Failure shows as an
    // empty result together with a filled error.
    EXPECT_TRUE(EncodePng(px, 0, 1, error).empty());
    EXPECT_FALSE(error.empty());
}


// Shrunk decoding averages each block (alpha-weighted), partial edge blocks included, the same
// whether the file is decoded row by row or interlaced and shrunk afterwards.
TEST(Png, ShrunkDecodeAveragesBlocksForPlainAndInterlacedFiles) {
    // 3 x 3: a 2 x 2 block, a 1 x 2 edge, a 2 x 1 edge and a corner.
    std::vector<std::uint8_t> px(3 * 3 * 4, 0);
    auto set = [&](int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
        std::uint8_t* p = &px[static_cast<std::size_t>(y * 3 + x) * 4];
        p[0] = r, p[1] = g, p[2] = b, p[3] = a;
    };
    set(0, 0, 200, 0, 0, 255), set(1, 0, 100, 0, 0, 255), set(0, 1, 0, 255, 0, 0), set(1, 1, 0, 0, 0, 255);
    set(2, 0, 10, 20, 30, 255), set(2, 1, 30, 40, 50, 255);
    set(0, 2, 0, 0, 0, 0), set(1, 2, 0, 0, 0, 0);
    set(2, 2, 7, 8, 9, 100);
    // In the first block the transparent green pixel has no weight, so red is (200 + 100 + 0) / 3
    // = 100 and green 0, while alpha is a plain mean over four pixels, 765 / 4 = 191. The right
    // edge averages 10 and 30 to 20. The bottom edge has no alpha at all and must give zeros
    // rather than divide by zero. The corner stands for itself.
    const std::vector<std::uint8_t> want = {100, 0, 0, 191, 20, 30, 40, 255, 0, 0, 0, 0, 7, 8, 9, 100};
    for (int interlace : {0, 1}) {
        SCOPED_TRACE(interlace ? "interlaced" : "plain");
        spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
        spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
        spng_ihdr ihdr{};
        ihdr.width = 3;
        ihdr.height = 3;
        ihdr.bit_depth = 8;
        ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
        // 1 selects PNG's Adam7 interlacing, which spreads the picture over seven passes, so
        // blocks cannot simply be averaged as finished rows arrive.
        ihdr.interlace_method = static_cast<std::uint8_t>(interlace);
        spng_set_ihdr(ctx, &ihdr);
        ASSERT_EQ(spng_encode_image(ctx, px.data(), px.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
        std::size_t size = 0;
        int err = 0;
        auto* buf = static_cast<std::uint8_t*>(spng_get_png_buffer(ctx, &size, &err));
        const std::vector<std::uint8_t> png(buf, buf + size);
        std::free(buf);
        spng_ctx_free(ctx);

        const Image full = DecodePng(png);
        ASSERT_TRUE(full.ok()) << full.error;
        // At full size the colour under zero alpha survives as well: the pixel at x 0, y 1 keeps
        // its green of 255.
        EXPECT_EQ(full.rgba, px);
        const Image half = DecodePng(png, 2);
        ASSERT_TRUE(half.ok()) << half.error;
        EXPECT_EQ(half.width, 2);
        EXPECT_EQ(half.height, 2);
        EXPECT_EQ(half.rgba, want);
        // A truncated file fails as a whole, shrunk or not.
        const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size()) - 20);
        // The 20 missing bytes are the closing chunk, the checksum before it and the last of the
        // image data.
        EXPECT_FALSE(DecodePng(cut, 2).ok());
    }
}


// QOI ------------------------------------------------------------------------------------------

std::vector<std::uint8_t> ReferenceQoi(const std::vector<std::uint8_t>& px, int w, int h, int channels = 4) {
    // px is RGBA whatever channels says. For 3 channels the fourth byte of each pixel is dropped,
    // because the encoder then reads three bytes a pixel.
    std::vector<std::uint8_t> in;
    if (channels == 4) in = px;
    else
        for (std::size_t i = 0; i < px.size(); i += 4) in.insert(in.end(), px.begin() + static_cast<long>(i), px.begin() + static_cast<long>(i) + 3);
    const qoi_desc desc{static_cast<unsigned>(w), static_cast<unsigned>(h), static_cast<unsigned char>(channels), QOI_SRGB};
    int len = 0;
    // The encoder allocates its result with malloc and stores the length in len, so the bytes are
    // copied before they are freed.
    auto* data = static_cast<std::uint8_t*>(qoi_encode(in.data(), &desc, &len));
    EXPECT_NE(data, nullptr);
    std::vector<std::uint8_t> out(data, data + len);
    std::free(data);
    return out;
}

// A picture that makes the encoder use every kind of chunk: a run longer than one chunk holds
// that goes on across rows, colours seen before (index), small and larger steps, alpha changes.
std::vector<std::uint8_t> MixedPixels(int w, int h, bool opaque) {
    std::vector<std::uint8_t> px;
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    for (int i = 0; i < w * h; ++i) {
        // The group after these 150 pixels changes nothing either, so 160 pixels are equal. The
        // first is coded as a colour and the other 159 as runs of 62, 62 and 35, since one QOI run
        // chunk holds at most 62.
        if (i < 150) {
            r = 10, g = 20, b = 30;
        } else {
            switch ((i / 10) % 5) {
                case 0: break;  // a short run
                // Two colours alternate, so after the first pair each is found again in the
                // encoder's table of seen colours.
                case 1: (i % 2 ? r = 200, g = 100, b = 50 : (r = 1, g = 2, b = 3)); break;
                case 2: ++r, --b; break;
                case 3:  // green's step plus small ones of red and blue about it
                    // Green moves by 9, red by 3 more than that and blue by 4 less, which fits
                    // QOI's luma chunk. The smaller difference chunk only takes steps from -2 to
                    // 1. Sums wrap at 256, as the format's own differences do.
                    g = static_cast<std::uint8_t>(g + 9), r = static_cast<std::uint8_t>(r + 12), b = static_cast<std::uint8_t>(b + 5);
                    break;
                default:
                    r = static_cast<std::uint8_t>(i * 37), g = static_cast<std::uint8_t>(i * 91), b = static_cast<std::uint8_t>(i * 13);
                    // Alpha stays at its last value after this group: pixel 199 sets 199 * 53 mod
                    // 256 = 51, and the following groups keep it until the next change.
                    if (!opaque) a = static_cast<std::uint8_t>(i * 53);
                    break;
            }
        }
        px.insert(px.end(), {r, g, b, opaque ? std::uint8_t{255} : a});
    }
    return px;
}

TEST(Qoi, DecodesAsThePngOfTheSamePixelsDoesAtEveryShrink) {
    const struct { const char* name; int w, h, channels; std::vector<std::uint8_t> px; } cases[] = {
        {"partial alpha", 3, 2, 4, SamplePixels()},
        {"every chunk kind", 70, 9, 4, MixedPixels(70, 9, false)},
        {"RGB file", 33, 7, 3, MixedPixels(33, 7, true)},
        {"one pixel", 1, 1, 4, {9, 8, 7, 6}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        const auto png = EncodePng(c.px.data(), c.w, c.h, error);
        ASSERT_TRUE(error.empty()) << error;
        const auto qoi = ReferenceQoi(c.px, c.w, c.h, c.channels);
        EXPECT_EQ(FormatOf(qoi), ImageFormat::Qoi);
        EXPECT_EQ(FormatOf(png), ImageFormat::Png);
        const ImageInfo info = ReadImageInfo(qoi);
        ASSERT_TRUE(info.ok()) << info.error;
        EXPECT_EQ(info.width, c.w);
        EXPECT_EQ(info.height, c.h);
        // 70 is not a multiple of 3, nor 9 of 2, so partial edge blocks are compared too.
        for (int shrink : {1, 2, 3}) {
            SCOPED_TRACE(shrink);
            const Image fromQoi = DecodeImage(qoi, shrink), fromPng = DecodeImage(png, shrink);
            ASSERT_TRUE(fromQoi.ok()) << fromQoi.error;
            ASSERT_TRUE(fromPng.ok()) << fromPng.error;
            EXPECT_EQ(fromQoi.width, ShrunkSide(c.w, shrink));
            EXPECT_EQ(fromQoi.height, ShrunkSide(c.h, shrink));
            EXPECT_EQ(fromQoi.rgba, fromPng.rgba);
        }
        // This holds for the RGB file because its pixels were made opaque, matching the alpha of
        // 255 a decoder has to supply.
        EXPECT_EQ(DecodeQoi(qoi).rgba, c.px);
    }
}

// A QOI header has no checksum, so patching the big-endian width at 4 and height at 8 is enough.
// The file is taken by value, which leaves the caller's copy unchanged.
std::vector<std::uint8_t> QoiClaiming(std::uint32_t w, std::uint32_t h, std::vector<std::uint8_t> qoi) {
    for (int i = 0; i < 4; ++i) {
        qoi[4 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        qoi[8 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
    return qoi;
}

TEST(Qoi, BadFilesGiveClearErrors) {
    const auto good = ReferenceQoi(MixedPixels(70, 9, false), 70, 9);
    ASSERT_TRUE(DecodeQoi(good).ok());
    auto with = [&](std::size_t at, std::uint8_t value) {
        auto q = good;
        q[at] = value;
        return q;
    };
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back(0);
    // The good file codes 630 pixels, so 70 x 10 claims 700 and runs out of data, while 70 x 8
    // claims 560 and leaves data where the end marker should be. 1 x 16385 has few pixels, so it
    // is the side that is too long. A header alone is 14 bytes and lacks the 8-byte end marker.
    // Bytes 12 and 13 are channels and colour space, where only 3 or 4 and 0 or 1 are valid.
    const struct { const char* name; std::vector<std::uint8_t> bytes; const char* message; } cases[] = {
        {"empty", {}, "too short"},
        {"header only", std::vector<std::uint8_t>(good.begin(), good.begin() + 14), "too short"},
        {"a PNG", SamplePng(), "bad signature"},
        {"no width", QoiClaiming(0, 9, good), "bad header"},
        {"five channels", with(12, 5), "bad header"},
        {"unknown colour space", with(13, 2), "bad header"},
        {"taller than allowed", QoiClaiming(1, 16385, good), "larger than"},
        {"more pixels than a file that size holds", QoiClaiming(4000, 4000, good), "cannot hold them"},
        {"a pixel more than coded", QoiClaiming(70, 10, good), "ends before the last pixel"},
        {"a row fewer than coded", QoiClaiming(70, 8, good), "damaged"},
        {"end marker changed", with(good.size() - 1, 2), "damaged"},
        {"bytes after the end marker", trailing, "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int shrink : {1, 2}) {
            const Image image = DecodeQoi(c.bytes, shrink);
            EXPECT_FALSE(image.ok());
            EXPECT_TRUE(image.rgba.empty());
            EXPECT_EQ(image.width, 0);
            EXPECT_NE(image.error.find(c.message), std::string::npos) << image.error;
        }
    }
    // The size is also held against the file's length when only the header is asked for.
    EXPECT_NE(ReadImageInfo(QoiClaiming(4000, 4000, good)).error.find("cannot hold them"), std::string::npos);
}

// Cut anywhere, the file fails and nothing is read past its end (the sanitizers watch).
TEST(Qoi, EveryTruncationFails) {
    const auto good = ReferenceQoi(MixedPixels(70, 9, false), 70, 9);
    for (std::size_t n = 0; n < good.size(); ++n) {
        // The copy is allocated at exactly n bytes, so reading beyond it leaves the heap block,
        // which a sanitizer can notice. n = 0 covers the empty file, and the last n drops just the
        // end marker's final byte.
        const std::vector<std::uint8_t> cut(good.begin(), good.begin() + static_cast<long>(n));
        const Image image = DecodeImage(cut);
        EXPECT_FALSE(image.ok()) << n << " of " << good.size() << " bytes";
        EXPECT_TRUE(image.rgba.empty()) << n;
    }
}

TEST(Qoi, AHeaderClaimingMorePixelsThanAllowedFailsBeforeAllocating) {
    const auto tiny = ReferenceQoi(SamplePixels(), 3, 2);
    ASSERT_LT(tiny.size(), 100u);
    // The first size is over the pixel limit; the second is within it but far beyond what under
    // 100 bytes can code at 62 pixels a byte.
    for (auto [w, h] : {std::pair<std::uint32_t, std::uint32_t>{16384, 16384}, {4000, 4000}}) {
        const long before = PeakKilobytes();
        const Image image = DecodeQoi(QoiClaiming(w, h, tiny));
        EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
        EXPECT_FALSE(image.ok()) << w;
    }
}

}  // namespace
}  // namespace dressup::test
