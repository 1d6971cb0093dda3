// Drawing a DrawList offscreen and reading the pixels back.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"
#include "DrawCommands.h"

namespace dressup {
namespace {

using test::Image;

using Px = std::array<std::uint8_t, 4>;

// The texture owns the pixels, while a DrawCommand made by Image() keeps just the texture's
// address. The caller therefore has to hold the returned pointer until the last Paint of a list
// that uses it.
std::unique_ptr<Texture> Solid(const std::string& name, int w, int h, Px c) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) std::copy(c.begin(), c.end(), rgba.begin() + i);
    return std::make_unique<Texture>(name, w, h, std::move(rgba));
}

// fn(x, y) -> colour of that texel.
template <class Fn>
std::unique_ptr<Texture> Painted(const std::string& name, int w, int h, Fn fn) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const Px c = fn(x, y);
            // Rows are stored top to bottom without padding: texel (3, 2) of a 40 wide picture
            // starts at byte (2 * 40 + 3) * 4 = 332.
            std::copy(c.begin(), c.end(), rgba.begin() + (static_cast<std::size_t>(y) * w + x) * 4);
        }
    return std::make_unique<Texture>(name, w, h, std::move(rgba));
}

constexpr Px kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kWhite{255, 255, 255, 255}, kClear{0, 0, 0, 0};
constexpr Px kBlack{0, 0, 0, 255};

// Compares channel by channel, alpha included. The bytes are promoted to int before the
// subtraction, so 127 against 128 gives -1 rather than wrapping round.
bool Near(Px a, Px b, int tolerance = 2) {
    for (int i = 0; i < 4; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

// std::to_string turns the bytes into numbers; streamed directly they would print as characters.
std::string Show(Px p) {
    return "(" + std::to_string(p[0]) + "," + std::to_string(p[1]) + "," + std::to_string(p[2]) + "," + std::to_string(p[3]) + ")";
}

// Each drawing case runs single-threaded and split into bands, which must agree.
class DrawingTest : public test::EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        painter = std::make_unique<sdl::FramePainter>(GetParam());
        painter->SetFontPath(std::string(DRESSUP_ASSETS_DIR) + "/fonts/Andika-Bold.ttf");
        // The expectations of kBlack for uncovered pixels rely on this clear colour.
        list.clearColor = Color::Black();
    }
    // The default frame is 160x120; the loops that scan text pixels use the same bounds, so a
    // change here has to be made there too.
    void Paint(int w = 160, int h = 120) { painter->Paint(list, w, h); }
    // A mismatch is reported from inside this helper, so the message carries the coordinates that
    // tell the probes of a case apart.
    void ExpectPixel(int x, int y, Px expected, int tolerance = 2) {
        const Px got = painter->PixelAt(x, y);
        EXPECT_TRUE(Near(got, expected, tolerance)) << "at " << x << "," << y << ": " << Show(got) << " expected " << Show(expected);
    }
    std::unique_ptr<sdl::FramePainter> painter;
    DrawList list;
};

// The sprite covers columns 10 to 25 and rows 20 to 35, so (25, 35) is its last pixel and (26, 20)
// and (10, 36) are the first ones past it. White tinted green at alpha 0.5 over opaque black gives
// 0.5 * 255 = 127.5, hence 128 within the tolerance, and the frame's own alpha stays 255.
TEST_P(DrawingTest, SpriteLandsAtItsPlaceWithItsTint) {
    auto white = Solid("white", 16, 16, kWhite);
    list.commands.push_back(Image(*white, 10, 20, 16, 16, {0, 1, 0, 0.5f}));
    Paint();
    const Px halfGreen{0, 128, 0, 255};
    for (auto [x, y] : {std::pair{10, 20}, {25, 35}, {17, 27}}) ExpectPixel(x, y, halfGreen);
    for (auto [x, y] : {std::pair{9, 20}, {26, 20}, {10, 19}, {10, 36}}) ExpectPixel(x, y, kBlack);
}

// The squares share pixels 20 to 39 on both axes. Only (30, 30) lies in that overlap and changes
// colour with the order; (10, 10) and (50, 50) are each covered by one square.
TEST_P(DrawingTest, LaterCommandsCoverEarlierOnesAndSwappingSwapsThem) {
    auto red = Solid("red", 8, 8, kRed), blue = Solid("blue", 8, 8, kBlue);
    list.commands = {Image(*red, 0, 0, 40, 40), Image(*blue, 20, 20, 40, 40)};
    Paint();
    ExpectPixel(30, 30, kBlue);
    ExpectPixel(10, 10, kRed);
    ExpectPixel(50, 50, kBlue);
    // The same painter draws the swapped list, so the second frame must follow the new order
    // rather than anything kept from the first.
    std::swap(list.commands[0], list.commands[1]);
    Paint();
    ExpectPixel(30, 30, kRed);
    ExpectPixel(50, 50, kBlue);
}

TEST_P(DrawingTest, StraightAlphaBlendsOverWhatIsBelow) {
    auto red = Solid("red", 4, 4, kRed);
    auto halfBlue = Solid("halfblue", 4, 4, {0, 0, 255, 128});
    list.commands = {Image(*red, 0, 0, 20, 20), Image(*halfBlue, 0, 0, 20, 20)};
    Paint();
    // Alpha 128 of 255 leaves 127/255 of the red, which is 127, and adds 128 of blue. The result
    // is opaque because the red below it was.
    ExpectPixel(5, 5, {127, 0, 128, 255}, 3);
}

TEST_P(DrawingTest, InsideMaskDrawsOnlyWhereTheMaskHasAlpha) {
    // Mask: left half opaque, right half transparent.
    auto mask = Painted("mask", 32, 32, [](int x, int) { return x < 16 ? kWhite : kClear; });
    auto red = Solid("red", 4, 4, kRed), blue = Solid("blue", 4, 4, kBlue);
    // The 32 texel mask is drawn 64 wide, so its edge at texel 16 lands on screen column 32:
    // column 31 is inside and column 33 outside.
    DrawCommand begin = Image(*mask, 0, 0, 64, 64);
    begin.kind = DrawCommand::Kind::MaskBegin;
    begin.maskId = 3;
    DrawCommand masked = Image(*red, 0, 0, 64, 64);
    masked.insideMask = true;
    masked.maskId = 3;
    // A MaskEnd carries no texture or place; the id alone says which mask it closes.
    DrawCommand end;
    end.kind = DrawCommand::Kind::MaskEnd;
    end.maskId = 3;
    DrawCommand free = Image(*blue, 0, 70, 64, 10);
    // The copy keeps insideMask and maskId 3 and changes its place to columns 80 to 143, rows 0 to
    // 19, where the probe at (100, 10) looks for it.
    DrawCommand afterEnd = masked;  // its mask has ended: nothing of it shows
    afterEnd.transform = {64, 0, 0, 20, 80, 0};
    list.commands = {begin, masked, end, free, afterEnd};
    Paint();
    ExpectPixel(10, 10, kRed);
    ExpectPixel(31, 63, kRed);
    ExpectPixel(33, 10, kBlack);  // the mask's transparent half: clipped, and the mask itself not drawn
    ExpectPixel(63, 40, kBlack);
    ExpectPixel(60, 75, kBlue);
    ExpectPixel(100, 10, kBlack);
}

TEST_P(DrawingTest, ShapesOfOneMaskAddUpAndOutsideMaskDrawsTheRest) {
    auto shape = Solid("shape", 8, 8, kWhite);
    auto red = Solid("red", 4, 4, kRed), blue = Solid("blue", 4, 4, kBlue);
    DrawCommand left = Image(*shape, 0, 0, 20, 20), right = Image(*shape, 60, 0, 20, 20);
    // Both shapes open mask 1 before its end arrives, so the mask is their union: columns 0 to 19
    // and 60 to 79 of the top 20 rows.
    for (DrawCommand* c : {&left, &right}) {
        c->kind = DrawCommand::Kind::MaskBegin;
        c->maskId = 1;
    }
    DrawCommand inside = Image(*red, 0, 0, 100, 20);
    inside.insideMask = true;
    inside.maskId = 1;
    // This blue covers both shapes and is drawn after the red. Red still showing at (10, 10) and
    // (70, 10) therefore proves that an outsideMask draw leaves the masked pixels alone.
    DrawCommand outside = Image(*blue, 0, 0, 100, 40);
    outside.outsideMask = true;
    outside.maskId = 1;
    DrawCommand end;
    end.kind = DrawCommand::Kind::MaskEnd;
    end.maskId = 1;
    // An ended mask counts as empty: an insideMask draw that names it shows nothing, while an
    // outsideMask draw shows whole.
    DrawCommand outsideOfNothing = Image(*blue, 120, 0, 20, 20);  // its mask has ended: all of it shows
    outsideOfNothing.outsideMask = true;
    outsideOfNothing.maskId = 1;
    list.commands = {left, right, inside, outside, end, outsideOfNothing};
    Paint();
    ExpectPixel(10, 10, kRed);   // first shape
    ExpectPixel(70, 10, kRed);   // second shape, not wiped by the first's begin
    ExpectPixel(40, 10, kBlue);  // between the shapes: outside the mask
    ExpectPixel(10, 30, kBlue);
    ExpectPixel(130, 10, kBlue);
}

// A fill of 0.25 across 40 pixels keeps columns 0 to 9, so column 9 is shown and 11 hidden. A
// vertical fill of 0.75 keeps the lower 30 rows, 10 to 39, so row 11 is shown and row 9 hidden.
TEST_P(DrawingTest, FillAmountShowsThatShareOfTheImage) {
    struct Case {
        bool horizontal;
        float fill;
        std::pair<int, int> shown, hidden;
    };
    // A 40x40 image at (0,0): horizontal fills from the left, vertical from the bottom.
    const Case cases[] = {
        {true, 0.5f, {19, 20}, {21, 20}},
        {true, 0.25f, {9, 39}, {11, 0}},
        {false, 0.5f, {20, 21}, {20, 19}},
        {false, 0.75f, {0, 11}, {39, 9}},
    };
    auto white = Solid("white", 10, 10, kWhite);
    for (const Case& c : cases) {
        DrawCommand cmd = Image(*white, 0, 0, 40, 40);
        cmd.fillAmount = c.fill;
        cmd.fillHorizontal = c.horizontal;
        // The list is replaced for each case but the painter is kept, so a hidden pixel that an
        // earlier case painted white must be back at the clear colour.
        list.commands = {cmd};
        Paint();
        SCOPED_TRACE(std::string(c.horizontal ? "horizontal " : "vertical ") + std::to_string(c.fill));
        ExpectPixel(c.shown.first, c.shown.second, kWhite);
        ExpectPixel(c.hidden.first, c.hidden.second, kBlack);
    }
}

TEST_P(DrawingTest, ClipRectCutsWhatLiesOutside) {
    auto white = Solid("white", 10, 10, kWhite);
    DrawCommand cmd = Image(*white, 0, 0, 60, 60);
    cmd.clip = true;
    // The rectangle is x, y, width, height with its far edges excluded: columns 10 to 29 and rows
    // 10 to 39 remain.
    cmd.clipRect = {10, 10, 20, 30};
    list.commands = {cmd};
    Paint();
    ExpectPixel(10, 10, kWhite);
    ExpectPixel(29, 39, kWhite);
    ExpectPixel(30, 20, kBlack);
    ExpectPixel(20, 40, kBlack);
    ExpectPixel(9, 20, kBlack);
}

TEST_P(DrawingTest, RotatedSpriteKeepsItsCornersWhereTheTransformPutsThem) {
    // Red top-left quarter, blue elsewhere; rotated 90 degrees clockwise about its top-left corner
    // placed at (100, 20): the unit x axis points down the screen, the unit y axis to the left.
    auto tex = Painted("corner", 40, 20, [](int x, int y) { return x < 10 && y < 5 ? kRed : kBlue; });
    // The size and place given here don't matter, as the next line replaces the transform.
    DrawCommand cmd = Image(*tex, 0, 0, 0, 0);
    // A point (u, v) of the unit square lands at x = 100 - 20v, y = 20 + 40u, so the quad covers
    // columns 80 to 99 and rows 20 to 59. Pixel (99, 21) has its centre at u = 0.0375, v = 0.025,
    // inside the red quarter; (81, 59) falls at u = 0.9875, v = 0.925, in the blue.
    cmd.transform = {0, 40, -20, 0, 100, 20};
    list.commands = {cmd};
    Paint();
    ExpectPixel(99, 21, kRed);     // next to the top-left texel
    ExpectPixel(81, 59, kBlue);    // the far corner
    ExpectPixel(101, 30, kBlack);  // right of the rotated quad
    ExpectPixel(90, 61, kBlack);   // below it
    ExpectPixel(70, 30, kBlack);   // left of it
}

TEST_P(DrawingTest, SolidRectsDrawWithTheirColourAndAlpha) {
    DrawCommand rect;
    rect.kind = DrawCommand::Kind::Rect;
    // A Rect needs no texture: its transform alone spans columns 10 to 59 and rows 10 to 39.
    rect.transform = {50, 0, 0, 30, 10, 10};
    rect.color = {1, 1, 1, 0.5f};
    list.commands = {rect};
    Paint();
    ExpectPixel(20, 20, {128, 128, 128, 255});
    ExpectPixel(61, 20, kBlack);
}

TEST_P(DrawingTest, CyrillicTextRendersPixelsAroundItsAnchor) {
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.text = "Привет";
    text.fontSize = 32;
    text.transform = {1, 0, 0, 1, 80, 60};
    text.color = {1, 1, 0, 1};
    list.commands = {text};
    Paint();
    // The start values lie outside the frame, so a frame with no lit pixel gives a midpoint of
    // 499.5 and fails the centring check as well as the count.
    int lit = 0, minX = 1000, maxX = -1;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const Px p = painter->PixelAt(x, y);
            // Red is full in the text colour and zero in the background, so this counts pixels
            // that the glyphs cover by more than about half and skips their faint edges.
            if (p[0] > 128) {
                ++lit;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                EXPECT_LT(p[2], 64) << "text is tinted yellow";
            }
        }
    EXPECT_GT(lit, 200);
    EXPECT_NEAR((minX + maxX) / 2.0, 80.0, 6.0) << "centred on its anchor";
    // Missing glyph boxes would look the same as letters; a different word must differ.
    const std::vector<std::uint8_t> first = [&] { std::vector<std::uint8_t> v; painter->CopyRgba(v); return v; }();
    list.commands[0].text = "Пока";
    Paint();
    std::vector<std::uint8_t> second;
    painter->CopyRgba(second);
    EXPECT_NE(first, second);
}

// A wrapped offer reads centred in its well: each line sits about the anchor, not only the block.
TEST_P(DrawingTest, WrappedLinesFollowTheTextsAlignment) {
    DrawCommand text;
    text.kind = DrawCommand::Kind::Text;
    text.text = "a much longer first line\nshort";
    text.fontSize = 12;
    text.maxWidth = 150;
    text.transform = {1, 0, 0, 1, 80, 60};
    // The lit columns of the short second line (the lower half of the lit rows).
    auto secondLine = [&](int alignment) {
        list.commands = {text};
        list.commands[0].alignment = alignment;
        Paint();
        int top = 1000, bottom = -1;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x)
                if (painter->PixelAt(x, y)[0] > 128) top = std::min(top, y), bottom = std::max(bottom, y);
        std::pair<int, int> span{1000, -1};
        for (int y = (top + bottom) / 2 + 2; y <= bottom; ++y)
            for (int x = 0; x < 160; ++x)
                if (painter->PixelAt(x, y)[0] > 128) span = {std::min(span.first, x), std::max(span.second, x)};
        return span;
    };
    const auto [leftMin, leftMax] = secondLine(-1);
    const auto [midMin, midMax] = secondLine(0);
    const int rightMax = secondLine(1).second;
    ASSERT_LT(leftMin, leftMax);
    EXPECT_NEAR((midMin + midMax) / 2.0, 80.0, 3.0) << "a centred text's short line is centred too";
    EXPECT_NEAR(leftMin, 80, 2) << "a left-aligned text starts at its anchor";
    EXPECT_NEAR(rightMax, 80, 2) << "a right-aligned text ends at its anchor";
}

// Each 4x4 block of the checkerboard holds eight white and eight black texels, whose mean is
// 127.5, so a box filter gives an even grey of about 128.
TEST_P(DrawingTest, SteadySizeImagesAreResampledOnceAndWarmFramesUploadNothing) {
    // A one-pixel checkerboard shrunk 4x: a box filter gives grey, nearest sampling would not.
    auto checker = Painted("checker", 256, 256, [](int x, int y) { return (x + y) % 2 ? kWhite : kBlack; });
    list.commands = {Image(*checker, 0, 0, 64, 64)};
    for (int i = 0; i < 3; ++i) Paint();
    // The counters are copied here, after three warming frames, so that the five frames that
    // follow can be compared with them.
    const sdl::PaintStats warm = painter->stats();
    for (int i = 0; i < 5; ++i) Paint();
    const sdl::PaintStats later = painter->stats();
    EXPECT_EQ(warm.textureUploads, later.textureUploads);
    EXPECT_EQ(warm.scaledBuilds, later.scaledBuilds);
    // The count covers all eight frames, so the one resized copy was built during the warming
    // frames and then reused.
    EXPECT_EQ(1u, later.scaledBuilds);
    ExpectPixel(20, 20, {128, 128, 128, 255}, 3);
    ExpectPixel(63, 63, {128, 128, 128, 255}, 3);
}

// Three commands have nothing to draw: a texture with a size but no pixels, a null texture and a
// draw inside mask 9, which is not open. The red square comes last to show that they don't stop
// the rest of the list.
TEST_P(DrawingTest, MissingPiecesDrawAsNothing) {
    auto broken = std::make_unique<Texture>("broken", 16, 16, std::vector<std::uint8_t>{});
    auto red = Solid("red", 4, 4, kRed);
    DrawCommand nullTexture = Image(*red, 0, 0, 10, 10);
    nullTexture.texture = nullptr;
    DrawCommand orphan = Image(*red, 50, 0, 10, 10);  // inside a mask that never began
    orphan.insideMask = true;
    orphan.maskId = 9;
    list.commands = {Image(*broken, 0, 0, 40, 40), nullTexture, orphan, Image(*red, 100, 100, 10, 10)};
    Paint();
    ExpectPixel(5, 5, kBlack);
    ExpectPixel(55, 5, kBlack);
    ExpectPixel(105, 105, kRed);
}

// Runs each TEST_P above twice, handing 1 and then 4 through GetParam() to the FramePainter
// constructor.
INSTANTIATE_TEST_SUITE_P(Threads, DrawingTest, ::testing::Values(1, 4));

TEST(DrawingBands, ThreadedFrameEqualsSingleThreadedFrame) {
    auto tex = Painted("grad", 64, 64, [](int x, int y) {
        return Px{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4), 90, static_cast<std::uint8_t>((x * y) % 256)};
    });
    DrawList list;
    for (int i = 0; i < 30; ++i) {
        DrawCommand c = Image(*tex, 0, 0, 0, 0, {1, 0.8f, 0.6f, 0.9f});
        const float angle = i * 0.37f, s = 30.0f + i * 3;
        // The two axes are perpendicular and both s long, so each square is rotated without being
        // skewed. Sizes grow from 30 to 117 while the origin moves from (10, 5) to (213, 121), so
        // the squares overlap and some run past the frame's edges.
        c.transform = {s * std::cos(angle), s * std::sin(angle), -s * std::sin(angle), s * std::cos(angle), 10.0f + i * 7, 5.0f + i * 4};
        list.commands.push_back(c);
    }
    // The 203 rows of the frame can't be shared equally among five threads, so the split has to
    // cope with a remainder.
    sdl::FramePainter one(1), many(5);
    for (int i = 0; i < 3; ++i) {
        one.Paint(list, 257, 203);
        many.Paint(list, 257, 203);
    }
    std::vector<std::uint8_t> a, b;
    one.CopyRgba(a);
    many.CopyRgba(b);
    // The bytes must match exactly, without a tolerance: since the squares are translucent,
    // blending them in another order or rounding differently at a band's edge would show.
    EXPECT_EQ(a, b);
}

class OffscreenBackendTest : public test::EngineTest {};

TEST_F(OffscreenBackendTest, ScreenshotWritesThePixelsOfTheLastFrame) {
    Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    SdlBackend backend;
    BackendOptions options;
    options.offscreen = true;
    options.width = 64;
    options.height = 48;
    ASSERT_TRUE(backend.Init(options));
    EXPECT_EQ(64, Screen::width());
    EXPECT_EQ(48, Screen::height());
    const std::string path = (tempDir() / "shot.png").string();
    // Without a drawn frame Screenshot has to report failure rather than write an empty picture.
    EXPECT_FALSE(backend.Screenshot(path)) << "no frame yet";

    auto red = Solid("red", 4, 4, kRed);
    DrawList list;
    list.clearColor = Color::FromBytes(10, 20, 30);
    list.commands = {Image(*red, 8, 8, 16, 16)};
    // The source returns the address of a local list that in turn points at red, so both must stay
    // alive while the back end can still draw.
    backend.SetDrawListSource([&] { return &list; });
    backend.Install();
    Run(1);
    ASSERT_TRUE(backend.Screenshot(path));
    const auto bytes = Files::ReadAllBytes(path);
    ASSERT_TRUE(bytes.has_value());
    // The qualifier is needed because the using declaration above makes plain Image name the
    // command builder.
    const dressup::Image shot = DecodePng(*bytes);
    ASSERT_TRUE(shot.ok()) << shot.error;
    EXPECT_EQ(64, shot.width);
    EXPECT_EQ(48, shot.height);
    const auto at = [&](int x, int y) {
        // Four bytes a pixel and 64 pixels a row: (40, 40) starts at byte (40 * 64 + 40) * 4 =
        // 10400.
        const std::uint8_t* p = shot.rgba.data() + (static_cast<std::size_t>(y) * 64 + static_cast<std::size_t>(x)) * 4;
        return Px{p[0], p[1], p[2], p[3]};
    };
    EXPECT_TRUE(Near(at(10, 10), kRed)) << Show(at(10, 10));
    // The sprite covers pixels 8 to 23 on both axes, so (40, 40) shows the clear colour, written
    // as opaque.
    EXPECT_TRUE(Near(at(40, 40), {10, 20, 30, 255})) << Show(at(40, 40));
    backend.Shutdown();
}

TEST_F(OffscreenBackendTest, NoDisplayFailsWithAHelpfulMessage) {
    const char* display = std::getenv("DISPLAY");
    // The value is copied because changing the environment can invalidate what getenv returned.
    // Afterwards the pointer serves only to tell an unset variable from one set to an empty
    // string.
    const std::string saved = display ? display : "";
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    const std::string savedDriver = driver ? driver : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    // Naming the x11 driver while DISPLAY is unset leaves SDL with no display to open, whatever
    // the machine running the test offers.
    setenv("SDL_VIDEODRIVER", "x11", 1);
    SdlBackend backend;
    BackendOptions options;
    // The result is held back and checked after DISPLAY and SDL_VIDEODRIVER have been restored, so
    // a failed expectation can't leave them changed for later tests.
    const bool ok = backend.Init(options);
    if (display) setenv("DISPLAY", saved.c_str(), 1);
    if (driver) setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
    EXPECT_FALSE(ok);
    bool mentioned = false;
    for (const LogLine& line : Log::History()) mentioned |= line.text.find("--offscreen") != std::string::npos;
    EXPECT_TRUE(mentioned);
    // After a failed Init the back end must refuse to begin a frame instead of drawing without a
    // window.
    EXPECT_FALSE(backend.BeginFrame());
}

}  // namespace
}  // namespace dressup
