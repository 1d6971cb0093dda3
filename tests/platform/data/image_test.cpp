#include <gtest/gtest.h>

#include <spng.h>

#include <cstdlib>

#include <sys/resource.h>

#include "platform/data/ImageFile.h"

namespace dressup::test {
namespace {

// 3x2 pixels, every one different, with partial alpha.
std::vector<std::uint8_t> SamplePixels() {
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
    auto png = EncodePng(SamplePixels().data(), 3, 2, error);
    EXPECT_TRUE(error.empty()) << error;
    return png;
}

// A grey-scale 8-bit PNG, encoded straight through libspng, to check conversion to RGBA.
std::vector<std::uint8_t> GreyPng(const std::vector<std::uint8_t>& grey, int w, int h) {
    spng_ctx* ctx = spng_ctx_new(SPNG_CTX_ENCODER);
    spng_set_option(ctx, SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = static_cast<std::uint32_t>(w);
    ihdr.height = static_cast<std::uint32_t>(h);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_GRAYSCALE;
    spng_set_ihdr(ctx, &ihdr);
    EXPECT_EQ(spng_encode_image(ctx, grey.data(), grey.size(), SPNG_FMT_PNG, SPNG_ENCODE_FINALIZE), 0);
    std::size_t size = 0;
    int err = 0;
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
    EXPECT_EQ(image.rgba, SamplePixels());
    // Bottom-right pixel of the first row vs the second: rows are not flipped.
    EXPECT_EQ(image.rgba[(1 * 3 + 2) * 4 + 1], 120);
}

TEST(Png, OtherColourTypesBecomeRgba) {
    const Image image = DecodePng(GreyPng({0, 128, 255, 7}, 2, 2));
    ASSERT_TRUE(image.ok()) << image.error;
    EXPECT_EQ(image.rgba, (std::vector<std::uint8_t>{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255, 7, 7, 7, 255}));
}

TEST(Png, BadFilesGiveClearErrors) {
    const std::vector<std::uint8_t> png = SamplePng();
    std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2 + 8));
    std::vector<std::uint8_t> badCrc = png;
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
        EXPECT_TRUE(image.rgba.empty()) << c.name;
        EXPECT_NE(image.error.find(c.message), std::string::npos) << c.name << ": " << image.error;
    }
    EXPECT_FALSE(ReadPngInfo(notPng).ok());
    EXPECT_TRUE(ReadPngInfo(truncated).ok());  // the header alone is intact
}

// The sample with a header that claims another size (its checksum made right again).
std::vector<std::uint8_t> Claiming(std::uint32_t w, std::uint32_t h) {
    auto png = SamplePng();
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = static_cast<std::uint8_t>(w >> (24 - 8 * i));
        png[20 + i] = static_cast<std::uint8_t>(h >> (24 - 8 * i));
    }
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
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

TEST(Png, AHeaderClaimingMorePixelsThanAllowedOrHeldFailsBeforeAllocating) {
    ASSERT_EQ(ReadPngInfo(Claiming(3, 2)).width, 3);  // the patching itself keeps a valid file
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
        EXPECT_LT(PeakKilobytes() - before, 32 * 1024);
        EXPECT_FALSE(image.ok());
        EXPECT_NE(image.error.find(c.message), std::string::npos) << image.error;
        EXPECT_TRUE(image.rgba.empty());
    }
}

TEST(Png, EncodeRejectsEmptyImages) {
    std::string error;
    const std::uint8_t px[4] = {};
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
        EXPECT_EQ(full.rgba, px);
        const Image half = DecodePng(png, 2);
        ASSERT_TRUE(half.ok()) << half.error;
        EXPECT_EQ(half.width, 2);
        EXPECT_EQ(half.height, 2);
        EXPECT_EQ(half.rgba, want);
        // A truncated file fails as a whole, shrunk or not.
        const std::vector<std::uint8_t> cut(png.begin(), png.begin() + static_cast<long>(png.size()) - 20);
        EXPECT_FALSE(DecodePng(cut, 2).ok());
    }
}

}  // namespace
}  // namespace dressup::test
