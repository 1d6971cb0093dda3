// The painter keeps a picture prepared with its draw sizes at the largest size it is drawn (a
// whole number of times smaller a side than its texture), and converts it again larger once a
// draw needs more; pictures its frames meet first are kept whole.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/render/RenderFixture.h"
#include "platform/data/ImageFile.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "DrawCommands.h"

namespace dressup {
namespace {

using test::Image;

using Px = std::array<std::uint8_t, 4>;

constexpr Px kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255};

// 32x32 in four flat 16x16 quadrants, so a picture shrunk by 2, 4 or 8 keeps exact colours.
std::vector<std::uint8_t> Quadrants() {
    std::vector<std::uint8_t> rgba(32 * 32 * 4);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) {
            const Px c = y < 16 ? (x < 16 ? kRed : kGreen) : (x < 16 ? kBlue : kWhite);
            std::copy(c.begin(), c.end(), rgba.begin() + (y * 32 + x) * 4);
        }
    return rgba;
}

std::unique_ptr<Texture> FromFile() {
    const std::vector<std::uint8_t> rgba = Quadrants();
    std::string error;
    const std::vector<std::uint8_t> png = EncodePng(rgba.data(), 32, 32, error);
    EXPECT_TRUE(error.empty()) << error;
    return std::make_unique<Texture>("quadrants", std::vector<unsigned char>(png.begin(), png.end()), 32, 32);
}

DrawList ListOf(DrawCommand cmd) {
    DrawList list;
    list.clearColor = Color::Black();
    list.commands = {cmd};
    return list;
}

constexpr std::size_t kFullBytes = 32 * 32 * 4;
const Rect kWhole{0, 0, 32, 32};

class DrawnSizeTest : public test::EngineTest {};

TEST_F(DrawnSizeTest, APictureIsKeptNoLargerThanItIsDrawn) {
    struct Case {
        const char* name;
        bool fromFile;            // a texture made from pixels has no file to decode smaller
        bool noted;               // the sizes were noted before the first frame
        Rect source;
        float drawn;              // drawn size a side
        std::size_t maxBytes;     // what the kept picture may cost at most
        std::vector<std::pair<std::array<int, 2>, Px>> expect;  // screen pixel -> colour
    };
    const Case cases[] = {
        {"a quarter", true, true, kWhole, 8, kFullBytes / 8, {{{1, 1}, kRed}, {{6, 1}, kGreen}, {{1, 6}, kBlue}, {{6, 6}, kWhite}}},
        {"a half", true, true, kWhole, 16, kFullBytes / 2, {{{2, 2}, kRed}, {{13, 2}, kGreen}, {{2, 13}, kBlue}, {{13, 13}, kWhite}}},
        {"one quadrant of it", true, true, {16, 0, 16, 16}, 4, kFullBytes / 8, {{{0, 0}, kGreen}, {{3, 3}, kGreen}, {{4, 4}, Px{0, 0, 0, 255}}}},
        {"the lower half", true, true, {0, 16, 32, 16}, 8, kFullBytes / 4, {{{1, 1}, kBlue}, {{6, 2}, kWhite}, {{3, 5}, Px{0, 0, 0, 255}}}},
        {"full size", true, true, kWhole, 32, kFullBytes * 2, {{{15, 15}, kRed}, {{16, 15}, kGreen}, {{15, 16}, kBlue}, {{16, 16}, kWhite}}},
        {"made from pixels", false, true, kWhole, 8, kFullBytes * 2, {{{1, 1}, kRed}, {{6, 1}, kGreen}, {{1, 6}, kBlue}, {{6, 6}, kWhite}}},
        {"not noted (a game's own frames)", true, false, kWhole, 8, kFullBytes * 2, {{{1, 1}, kRed}, {{6, 1}, kGreen}, {{1, 6}, kBlue}, {{6, 6}, kWhite}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Texture> tex = c.fromFile ? FromFile() : std::make_unique<Texture>("q", 32, 32, Quadrants());
        const float aspect = c.source.height / c.source.width;
        const DrawList list = ListOf(Image(*tex, c.source, 0, 0, c.drawn, c.drawn * aspect));
        sdl::FramePainter painter(1);
        if (c.noted) painter.NoteDrawSizes(list);
        for (int frame = 0; frame < 3; ++frame) {  // the first draws, then from a steady copy
            painter.Paint(list, 40, 40);
            for (const auto& [at, want] : c.expect)
                ASSERT_EQ(painter.PixelAt(at[0], at[1]), want) << "at " << at[0] << "," << at[1] << " frame " << frame;
        }
        EXPECT_LE(painter.textures().bytes(), c.maxBytes);
        const bool whole = !c.fromFile || !c.noted;
        if (whole) {
            EXPECT_GE(painter.textures().bytes(), kFullBytes);
        }
        EXPECT_EQ(painter.stats().textureUploads, 1u);
        if (!whole) {
            EXPECT_EQ(painter.stats().scaledBuilds, 0u) << "kept at the drawn size, it needs no resized copy";
        }
    }
}

TEST_F(DrawnSizeTest, DrawnLargerLaterItIsConvertedAgainAtTheSizeNeeded) {
    const std::unique_ptr<Texture> tex = FromFile();
    sdl::FramePainter painter(2);
    const DrawList small = ListOf(Image(*tex, kWhole, 0, 0, 8, 8));
    painter.NoteDrawSizes(small);
    painter.Paint(small, 40, 40);
    ASSERT_LE(painter.textures().bytes(), kFullBytes / 8);

    // Meanwhile the small one is drawn enlarged; once the worker has the full size, it replaces it.
    const DrawList large = ListOf(Image(*tex, kWhole, 0, 0, 32, 32));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (painter.textures().bytes() < kFullBytes && std::chrono::steady_clock::now() < deadline) {
        painter.Paint(large, 40, 40);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_GE(painter.textures().bytes(), kFullBytes) << "never converted at the larger size";
    for (int frame = 0; frame < 3; ++frame) {
        painter.Paint(large, 40, 40);
        for (const auto& [x, y, want] : {std::tuple{15, 15, kRed}, std::tuple{16, 15, kGreen},
                                         std::tuple{15, 16, kBlue}, std::tuple{16, 16, kWhite}})
            ASSERT_EQ(painter.PixelAt(x, y), want) << "at " << x << "," << y << " frame " << frame;
    }
    EXPECT_EQ(painter.stats().textureUploads, 2u);
    // Drawn small again it stays large: the largest size drawn is kept.
    painter.NoteDrawSizes(small);
    painter.Paint(small, 40, 40);
    EXPECT_GE(painter.textures().bytes(), kFullBytes);
    EXPECT_EQ(painter.stats().textureUploads, 2u);
}

TEST_F(DrawnSizeTest, AMaskShapeFromAShrunkPictureCoversWhatItsQuadrantsCover) {
    // A mask drawn at a quarter of its size: its right half is see-through.
    std::vector<std::uint8_t> rgba(32 * 32 * 4, 0);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 16; ++x) rgba[(y * 32 + x) * 4 + 3] = 255;
    std::string error;
    const std::vector<std::uint8_t> png = EncodePng(rgba.data(), 32, 32, error);
    const Texture mask("mask", std::vector<unsigned char>(png.begin(), png.end()), 32, 32);
    const Texture blue("blue", 1, 1, std::vector<std::uint8_t>{0, 0, 255, 255});
    DrawList list;
    list.clearColor = Color::Black();
    DrawCommand begin = Image(mask, kWhole, 0, 0, 8, 8);
    begin.kind = DrawCommand::Kind::MaskBegin;
    begin.maskId = 3;
    DrawCommand inside = Image(blue, {0, 0, 1, 1}, 0, 0, 8, 8);
    inside.insideMask = true;
    inside.maskId = 3;
    DrawCommand end;
    end.kind = DrawCommand::Kind::MaskEnd;
    end.maskId = 3;
    list.commands = {begin, inside, end};
    sdl::FramePainter painter(1);
    painter.NoteDrawSizes(list);
    painter.Paint(list, 16, 16);
    EXPECT_LE(painter.textures().bytes(), kFullBytes / 8 + 64);
    EXPECT_EQ(painter.PixelAt(1, 4), (Px{0, 0, 255, 255}));
    EXPECT_EQ(painter.PixelAt(6, 4), (Px{0, 0, 0, 255}));
}

// The back end prepares a scene's pictures at the size its camera draws them now; one prepared
// that the scene does not draw yet is kept whole.
class PreparedSizeTest : public test::RenderTest {};

TEST_F(PreparedSizeTest, PreparingTheSceneKeepsItsPicturesAtTheSizeItDrawsThem) {
    SdlBackend backend;
    BackendOptions options;
    options.offscreen = true;
    options.width = 800;
    options.height = 600;
    ASSERT_TRUE(backend.Init(options));
    backend.Install();
    MakeCamera();
    // 32 pixels at 100 a unit, shown at 100 screen pixels a unit: drawn at 8 with a quarter scale.
    const std::unique_ptr<Texture> shown = FromFile(), later = FromFile();
    Sprite sprite;
    sprite.texture = std::shared_ptr<Texture>(shown.get(), [](Texture*) {});
    sprite.rect = kWhole;
    SceneObject& o = engine().CreateObject("Quarter");
    o.transform().SetLocalScale({0.25f, 0.25f, 1});
    o.AddComponent<SpriteRenderer>().sprite = &sprite;
    backend.PrepareTextures({shown.get(), later.get()});
    sdl::TextureImages& images = backend.painter().textures();
    ASSERT_TRUE(images.IsReady(*shown));
    ASSERT_TRUE(images.IsReady(*later));
    // Whole, each costs more than kFullBytes.
    EXPECT_LT(images.bytes(), 2 * kFullBytes) << "the shown picture is kept whole";
    EXPECT_GE(images.bytes(), kFullBytes) << "the one not drawn yet is kept smaller than its texture";
    Run(2);
    EXPECT_EQ(backend.painter().PixelAt(397, 297), kRed);
    EXPECT_EQ(backend.painter().PixelAt(402, 302), kWhite);
    backend.Shutdown();
}

}  // namespace
}  // namespace dressup
