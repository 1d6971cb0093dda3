// How the offscreen painter keeps pictures: one packed copy per texture (only the visible span
// of each row), converted in parallel or in the background, and mask planes only once used.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/backend/sdl/SoftRaster.h"
#include "platform/data/ImageFile.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "DrawCommands.h"

namespace dressup {
namespace {

using test::Image;

using Px = std::array<std::uint8_t, 4>;

// w x h straight RGBA where fn(x, y) gives each texel.
template <class Fn>
std::vector<std::uint8_t> Rgba(int w, int h, Fn fn) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px c = fn(x, y);
            std::copy(c.begin(), c.end(), out.begin() + (static_cast<std::size_t>(y) * w + x) * 4);
        }
    return out;
}

std::uint32_t Premultiplied(Px c) {
    const std::uint32_t a = c[3];
    return (a << 24) | (((c[0] * a + 127) / 255) << 16) | (((c[1] * a + 127) / 255) << 8) | ((c[2] * a + 127) / 255);
}

// A texture backed by PNG bytes, as loaded from a file.
std::unique_ptr<Texture> FileTexture(const std::string& name, int w, int h, const std::vector<std::uint8_t>& rgba) {
    std::string error;
    std::vector<std::uint8_t> png = EncodePng(rgba.data(), w, h, error);
    EXPECT_TRUE(error.empty()) << error;
    return std::make_unique<Texture>(name, std::vector<unsigned char>(png.begin(), png.end()), w, h);
}

// A disc of varying colour and alpha inside a transparent margin, so rows have different spans.
Px Disc(int x, int y) {
    const int dx = x - 12, dy = y - 9;
    if (dx * dx + dy * dy > 64) return {0, 0, 0, 0};
    return {static_cast<std::uint8_t>(x * 10), static_cast<std::uint8_t>(y * 12), 200,
            static_cast<std::uint8_t>(dx == 0 ? 255 : 120 + 5 * x)};
}

TEST(PixelImageTest, OnlyVisibleSpansAreStoredAndEveryPixelReadsBack) {
    constexpr std::size_t kAny = ~std::size_t{0};
    struct Case {
        const char* name;
        int w, h;
        Px (*fn)(int, int);
        std::size_t stored;  // visible pixels kept (kAny: whatever the rows' spans add up to)
        bool opaque;
    };
    const Case cases[] = {
        {"opaque", 5, 3, [](int x, int y) { return Px{static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 80), 7, 255}; }, 15, true},
        {"disc in a margin", 24, 18, Disc, kAny, false},
        {"inner hole keeps the span", 6, 2, [](int x, int) { return x == 0 || x == 4 ? Px{9, 9, 9, 255} : Px{0, 0, 0, 0}; }, 10, false},
        {"all transparent", 4, 4, [](int, int) { return Px{0, 0, 0, 0}; }, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> rgba = Rgba(c.w, c.h, c.fn);
        std::size_t visible = 0;
        for (int y = 0; y < c.h; ++y) {
            int first = c.w, end = 0;
            for (int x = 0; x < c.w; ++x)
                if (c.fn(x, y)[3]) first = std::min(first, x), end = x + 1;
            if (end > first) visible += static_cast<std::size_t>(end - first);
        }
        if (c.stored != kAny) {
            EXPECT_EQ(visible, c.stored);
        } else {
            EXPECT_LT(visible, static_cast<std::size_t>(c.w) * c.h / 2) << "the margin is not stored";
        }

        sdl::PixelImage fromRgba, analysed;
        sdl::ImageFromRgba(rgba.data(), c.w, c.h, fromRgba);
        // A producer that fills every pixel and packs them must end with the same image.
        analysed.width = c.w;
        analysed.height = c.h;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) analysed.pixels.push_back(Premultiplied(c.fn(x, y)));
        analysed.Analyse();
        for (const sdl::PixelImage* img : {&fromRgba, &analysed}) {
            EXPECT_EQ(img->pixels.size(), visible);
            EXPECT_EQ(img->opaque, c.opaque);
            for (int y = 0; y < c.h; ++y)
                for (int x = 0; x < c.w; ++x)
                    ASSERT_EQ(img->At(x, y), Premultiplied(c.fn(x, y))) << "at " << x << "," << y;
        }
        EXPECT_EQ(fromRgba.runs, analysed.runs);
        EXPECT_EQ(fromRgba.rowRuns, analysed.rowRuns);
        EXPECT_EQ(fromRgba.rowOpaque, analysed.rowOpaque);
    }
}

class PicturesTest : public test::EngineTest {
protected:
    static std::vector<std::array<std::uint8_t, 4>> Frame(const sdl::FramePainter& p) {
        std::vector<std::array<std::uint8_t, 4>> out;
        for (int y = 0; y < p.height(); ++y)
            for (int x = 0; x < p.width(); ++x) out.push_back(p.PixelAt(x, y));
        return out;
    }
};

// Rows with gaps: a wide transparent middle (skipped), short gaps and short opaque stretches
// (blended through), half-transparent pixels and long opaque runs (copied).
Px Gappy(int x, int y) {
    const Px red{255, 0, 0, 255}, green{0, 255, 0, 128}, blue{0, 0, 255, 255}, none{0, 0, 0, 0};
    if (y == 0) return {255, 255, 255, 255};
    if (y == 1) {
        if (x == 0 || x == 3) return red;
        if (x == 36) return green;
        return x >= 37 ? blue : none;
    }
    return x >= 20 && x <= 30 ? blue : none;
}

TEST_F(PicturesTest, RowsWithGapsDrawEveryVisiblePixelAndLeaveTheGapsAlone) {
    constexpr int kW = 40, kH = 3, kX = 5, kY = 4;
    const Texture tex("gappy", kW, kH, Rgba(kW, kH, Gappy));
    const Color grey{64 / 255.0f, 64 / 255.0f, 64 / 255.0f, 1};
    struct Case {
        const char* name;
        bool clip;
        int clipX0, clipX1;  // screen columns kept
    };
    for (const Case& c : {Case{"whole", false, 0, 64}, Case{"clipped through runs", true, kX + 2, kX + 37}}) {
        SCOPED_TRACE(c.name);
        DrawList list;
        list.clearColor = grey;
        DrawCommand cmd = Image(tex, kX, kY, kW, kH);
        cmd.clip = c.clip;
        cmd.clipRect = {static_cast<float>(c.clipX0), 0, static_cast<float>(c.clipX1 - c.clipX0), 64};
        list.commands = {cmd};
        sdl::FramePainter painter(1);
        painter.Paint(list, 64, 16);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 64; ++x) {
                Px want{64, 64, 64, 255};
                const bool inside = x >= kX && x < kX + kW && y >= kY && y < kY + kH && x >= c.clipX0 && x < c.clipX1;
                if (inside) {
                    const Px t = Gappy(x - kX, y - kY);
                    for (int ch = 0; ch < 3; ++ch)
                        want[ch] = static_cast<std::uint8_t>((t[ch] * t[3] + 64 * (255 - t[3]) + 127) / 255);
                }
                const Px got = painter.PixelAt(x, y);
                for (int ch = 0; ch < 4; ++ch)
                    ASSERT_NEAR(got[ch], want[ch], 1) << "at " << x << "," << y << " channel " << ch;
            }
    }
}

// A steady tint is drawn from a tinted copy after its second frame, a changing one pixel by
// pixel; either way every frame shows what tinting each pixel as it is drawn shows.
TEST_F(PicturesTest, ASteadyTintGetsATintedCopyThatDrawsTheSamePixels) {
    const Texture tex("disc", 24, 18, Rgba(24, 18, Disc));
    const Texture back("back", 2, 2, Rgba(2, 2, [](int x, int y) { return Px{static_cast<std::uint8_t>(90 * x), 40, static_cast<std::uint8_t>(120 * y), 255}; }));
    struct Case {
        const char* name;
        float w, h;        // drawn size: 1:1 and scaled (a copy of the scaled copy)
        bool fading;       // the tint changes every frame
        std::uint64_t copies;
    };
    for (const Case& c : {Case{"steady 1:1", 24, 18, false, 1}, Case{"steady scaled", 36, 27, false, 1},
                          Case{"fading", 24, 18, true, 0}}) {
        SCOPED_TRACE(c.name);
        const auto listAt = [&](int frame, bool tint) {
            DrawList list;
            list.clearColor = Color::Black();
            DrawCommand tinted = Image(tex, 3, 2, c.w, c.h);
            if (tint) tinted.color = {1.0f, 0.6f, 0.3f, c.fading ? 0.9f - 0.1f * static_cast<float>(frame) : 0.5f};
            list.commands = {Image(back, 0, 0, 48, 36), tinted};
            return list;
        };
        // The reference has the same scaled copy (two untinted frames make it) but never a
        // tinted one: a frame without the picture between its frames keeps the tint unsteady.
        sdl::FramePainter painter(1), reference(1);
        DrawList nothing;
        reference.Paint(listAt(0, false), 48, 36);
        reference.Paint(listAt(0, false), 48, 36);
        painter.Paint(listAt(0, false), 48, 36);
        painter.Paint(listAt(0, false), 48, 36);
        for (int frame = 0; frame < 5; ++frame) {
            const DrawList list = listAt(frame, true);
            painter.Paint(list, 48, 36);
            reference.Paint(nothing, 48, 36);
            reference.Paint(list, 48, 36);
            ASSERT_EQ(Frame(painter), Frame(reference)) << "frame " << frame;
        }
        EXPECT_EQ(reference.stats().tintedBuilds, 0u);
        EXPECT_EQ(painter.stats().tintedBuilds, c.copies);
    }
}

TEST_F(PicturesTest, ATextureWhosePixelsWereTakenDrawsTheSameAgain) {
    const std::vector<std::uint8_t> rgba = Rgba(24, 18, Disc);
    auto tex = FileTexture("disc", 24, 18, rgba);
    DrawList list;
    list.clearColor = Color::Black();
    list.commands = {Image(*tex, 3, 2, 24, 18)};
    sdl::FramePainter first(1);
    first.Paint(list, 32, 24);
    EXPECT_FALSE(tex->IsDecoded()) << "the painter took the pixels instead of leaving a copy";
    // Another painter (a window's screenshot, a second back end) decodes the file again.
    sdl::FramePainter second(1);
    second.Paint(list, 32, 24);
    EXPECT_EQ(Frame(first), Frame(second));
    EXPECT_EQ(tex->Pixels(), rgba);
    const Px centre = second.PixelAt(3 + 12, 2 + 9);
    EXPECT_EQ(centre[3], 255);
}

TEST_F(PicturesTest, PreparedInParallelOrInTheBackgroundMatchesConvertingOnFirstDraw) {
    std::vector<std::unique_ptr<Texture>> textures;
    std::vector<const Texture*> all;
    DrawList list;
    list.clearColor = Color::Black();
    for (int i = 0; i < 12; ++i) {
        textures.push_back(FileTexture("t" + std::to_string(i), 24, 18, Rgba(24, 18, [i](int x, int y) {
                                           Px p = Disc(x, y);
                                           p[0] = static_cast<std::uint8_t>(p[0] + i * 17);
                                           return p;
                                       })));
        all.push_back(textures.back().get());
        list.commands.push_back(Image(*textures.back(), static_cast<float>(i % 4) * 24, static_cast<float>(i / 4) * 18, 24, 18));
    }
    // Reference: one thread, each converted where it is first drawn.
    sdl::FramePainter reference(1);
    for (const DrawCommand& c : list.commands) reference.textures().Get(*c.texture);
    reference.Paint(list, 96, 54);

    sdl::FramePainter parallel(4);
    parallel.textures().Prepare(all);
    for (const Texture* t : all) EXPECT_TRUE(parallel.textures().IsReady(*t));
    parallel.Paint(list, 96, 54);
    EXPECT_EQ(Frame(parallel), Frame(reference));

    // Half in the background; drawing at once waits only for what it needs.
    sdl::FramePainter background(2);
    background.textures().PrepareInBackground(std::vector<const Texture*>(all.begin(), all.begin() + 6));
    background.Paint(list, 96, 54);
    EXPECT_EQ(Frame(background), Frame(reference));
    EXPECT_EQ(background.stats().textureUploads, all.size()) << "each picture converted once";
}

TEST_F(PicturesTest, MasksWorkOnAFrameAfterMaskFreeFramesAndAfterAResize) {
    const Texture mask("mask", 8, 8, Rgba(8, 8, [](int x, int) { return x < 4 ? Px{255, 255, 255, 255} : Px{0, 0, 0, 0}; }));
    const Texture blue("blue", 2, 2, Rgba(2, 2, [](int, int) { return Px{0, 0, 255, 255}; }));
    DrawList plain, masked;
    plain.clearColor = masked.clearColor = Color::Black();
    plain.commands = {Image(blue, 0, 0, 32, 32)};
    DrawCommand begin = Image(mask, 0, 0, 32, 32);
    begin.kind = DrawCommand::Kind::MaskBegin;
    begin.maskId = 5;
    DrawCommand inside = Image(blue, 0, 0, 32, 32);
    inside.insideMask = true;
    inside.maskId = 5;
    DrawCommand end;
    end.kind = DrawCommand::Kind::MaskEnd;
    end.maskId = 5;
    masked.commands = {begin, inside, end};
    sdl::FramePainter painter(2);
    for (int size : {32, 40}) {
        SCOPED_TRACE(size);
        painter.Paint(plain, size, size);
        EXPECT_EQ(painter.PixelAt(24, 8), (Px{0, 0, 255, 255}));
        painter.Paint(masked, size, size);
        EXPECT_EQ(painter.PixelAt(8, 8), (Px{0, 0, 255, 255})) << "inside the mask's shape";
        EXPECT_EQ(painter.PixelAt(24, 8), (Px{0, 0, 0, 255})) << "outside it";
    }
}

// Resampling a rectangle of a picture gives what resampling that rectangle cut out on its own
// gives, shrinking, enlarging or both, with every row and column of it different.
TEST(ResampleTest, ARectangleResamplesAsThatRectangleCutOut) {
    constexpr int kW = 40, kH = 36;
    const auto texel = [](int x, int y) {
        return Px{static_cast<std::uint8_t>(x * 6), static_cast<std::uint8_t>(y * 7), static_cast<std::uint8_t>((x * y) % 251),
                  static_cast<std::uint8_t>(x == 0 ? 0 : 100 + (x + y) % 156)};
    };
    sdl::PixelImage whole;
    const std::vector<std::uint8_t> rgba = Rgba(kW, kH, texel);
    sdl::ImageFromRgba(rgba.data(), kW, kH, whole);
    struct Case {
        int sx, sy, sw, sh, w, h;
    };
    for (const Case& c : {Case{3, 5, 30, 28, 11, 9}, Case{0, 0, kW, kH, 7, 23}, Case{7, 2, 9, 10, 31, 25},
                          Case{4, 11, 17, 20, 40, 6}, Case{1, 1, 5, 5, 5, 5}}) {
        SCOPED_TRACE(testing::Message() << c.sx << "," << c.sy << " " << c.sw << "x" << c.sh << " -> " << c.w << "x" << c.h);
        sdl::PixelImage cut, fromWhole, fromCut;
        const std::vector<std::uint8_t> part = Rgba(c.sw, c.sh, [&](int x, int y) { return texel(c.sx + x, c.sy + y); });
        sdl::ImageFromRgba(part.data(), c.sw, c.sh, cut);
        sdl::ResampleImage(whole, c.sx, c.sy, c.sw, c.sh, c.w, c.h, fromWhole);
        sdl::ResampleImage(cut, 0, 0, c.sw, c.sh, c.w, c.h, fromCut);
        ASSERT_EQ(fromWhole.width, c.w);
        ASSERT_EQ(fromWhole.height, c.h);
        std::uint32_t ored = 0;
        for (int y = 0; y < c.h; ++y)
            for (int x = 0; x < c.w; ++x) {
                ASSERT_EQ(fromWhole.At(x, y), fromCut.At(x, y)) << "at " << x << "," << y;
                ored |= fromWhole.At(x, y);
            }
        EXPECT_NE(ored, 0u);
    }
    // Every output row of a shrink mixes its own source rows: a picture of flat rows shrunk by
    // two in height has row y the mean of rows 2y and 2y + 1.
    const std::vector<std::uint8_t> rows = Rgba(4, 8, [](int, int y) { return Px{static_cast<std::uint8_t>(y * 30), 0, 0, 255}; });
    sdl::PixelImage striped, half;
    sdl::ImageFromRgba(rows.data(), 4, 8, striped);
    sdl::ResampleImage(striped, 0, 0, 4, 8, 4, 4, half);
    for (int y = 0; y < 4; ++y) EXPECT_EQ((half.At(2, y) >> 16) & 255u, static_cast<std::uint32_t>(60 * y + 15)) << "row " << y;
}

TEST(SoftRasterTest, MaskPlanesAreMadeOnlyOnceAFrameUsesAMaskAndDropOnResize) {
    sdl::SoftRaster raster(1);
    raster.Resize(16, 8);
    sdl::PixelImage solid;
    const std::vector<std::uint8_t> white = Rgba(4, 4, [](int, int) { return Px{255, 255, 255, 255}; });
    sdl::ImageFromRgba(white.data(), 4, 4, solid);
    sdl::RasterOp draw;
    draw.image = &solid;
    draw.sw = draw.sh = 4;
    draw.blit = true;
    draw.x1 = 4, draw.y1 = 4;
    raster.Draw(0xFF000000u, {draw});
    EXPECT_EQ(raster.maskBytes(), 0u);
    EXPECT_EQ(raster.pixels()[0], 0xFFFFFFFFu);

    sdl::RasterOp mask;
    mask.kind = sdl::RasterOp::Kind::MaskBegin;
    mask.writeSlot = 2;  // planes up to the one written
    raster.Draw(0xFF000000u, {mask});
    EXPECT_EQ(raster.maskBytes(), 3u * 16 * 8);
    raster.Resize(8, 8);
    EXPECT_EQ(raster.maskBytes(), 0u);
}

}  // namespace
}  // namespace dressup
