// The real window (needs a display: run under xvfb-run -a), and how SDL's input reaches the engine.
#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// This test needs its own nested condition: a compiler without __has_feature could not parse the
// call if both checks shared one line.
#define DRESSUP_LEAK_CHECKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC announces AddressSanitizer with this macro instead. Where both branches apply, defining the
// same name with the same value twice is allowed.
#define DRESSUP_LEAK_CHECKS 1
#endif
#if DRESSUP_LEAK_CHECKS
#include <sanitizer/lsan_interface.h>
#endif

#include "platform/backend/sdl/DrawingSize.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/services/Input.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

// Several SDL keys may share one engine key: both Enter keys give Return, the back button gives
// Escape, and an unshifted equals key counts as Plus. Keys without a counterpart, such as F13 and
// left Shift, must give None.
TEST(SdlKeys, MapsToEngineKeys) {
    const std::pair<SDL_Keycode, KeyCode> cases[] = {
        {SDLK_a, KeyCode::A},           {SDLK_q, KeyCode::Q},         {SDLK_z, KeyCode::Z},
        {SDLK_0, KeyCode::Alpha0},      {SDLK_7, KeyCode::Alpha7},    {SDLK_F1, KeyCode::F1},
        {SDLK_F11, KeyCode::F11},       {SDLK_F12, KeyCode::F12},     {SDLK_SPACE, KeyCode::Space},
        {SDLK_RETURN, KeyCode::Return}, {SDLK_KP_ENTER, KeyCode::Return}, {SDLK_ESCAPE, KeyCode::Escape},
        {SDLK_AC_BACK, KeyCode::Escape}, {SDLK_BACKSPACE, KeyCode::Backspace}, {SDLK_TAB, KeyCode::Tab},
        {SDLK_LEFT, KeyCode::LeftArrow}, {SDLK_DOWN, KeyCode::DownArrow}, {SDLK_KP_PLUS, KeyCode::Plus},
        {SDLK_EQUALS, KeyCode::Plus},   {SDLK_MINUS, KeyCode::Minus}, {SDLK_F13, KeyCode::None},
        {SDLK_LSHIFT, KeyCode::None},
    };
    for (auto [sdlKey, key] : cases) EXPECT_EQ(key, sdl::KeyFromSdl(sdlKey)) << SDL_GetKeyName(sdlKey);
}

// SDL measures y down from the top of the window, the engine up from the bottom, so y is scaled
// first and then flipped against the drawable height. For (100, 50) in a 640x360 window with
// 1280x720 pixels the scale is 2: x = 200 and y = 720 - 100 = 620.
TEST(SdlPointer, WindowPointsBecomeBottomLeftDrawablePixels) {
    struct Case {
        float x, y;
        int ww, wh, dw, dh;
        Vector2 expected;
    };
    const Case cases[] = {
        {0, 0, 1280, 720, 1280, 720, {0, 720}},       // top-left corner
        {100, 700, 1280, 720, 1280, 720, {100, 20}},
        {100, 50, 640, 360, 1280, 720, {200, 620}},   // high-DPI: 2 drawable pixels per window unit
        {640, 360, 640, 360, 1280, 720, {1280, 0}},
    };
    for (const Case& c : cases) {
        const Vector2 p = sdl::WindowToScreen(c.x, c.y, c.ww, c.wh, c.dw, c.dh);
        EXPECT_FLOAT_EQ(c.expected.x, p.x);
        EXPECT_FLOAT_EQ(c.expected.y, p.y);
    }
}

// High-density screens draw fewer pixels than they have; plain ones, and windows larger than the
// art, draw every pixel.
TEST(SdlDrawingSize, CapsPixelsPerUnitAndTheArtsSize) {
    struct Case {
        sdl::PixelSize units, pixels, drawn;
        const char* what;
    };
    // How the expected sizes come about: 693x390 units at 1.5 pixels each are 1039.5x585, rounded
    // to 1040x585, for the 2x and 3x phones alike. For 1000x562 units, 1.5 would give 1500 across,
    // more than the art's 1280, so the width stops there and the height keeps the ratio: 1280 *
    // 562 / 1000 = 719.36, drawn as 719.
    const Case cases[] = {
        {{1280, 720}, {1280, 720}, {1280, 720}, "plain screen"},
        {{1920, 1080}, {1920, 1080}, {1920, 1080}, "plain screen larger than the art: every pixel"},
        {{693, 390}, {2079, 1170}, {1040, 585}, "3x phone: 1.5 pixels per CSS pixel"},
        {{693, 390}, {1386, 780}, {1040, 585}, "2x phone"},
        {{693, 390}, {866, 488}, {866, 488}, "1.25x: below the cap"},
        {{1280, 720}, {2560, 1440}, {1280, 720}, "2x desktop: the art's pixels"},
        {{1000, 562}, {2000, 1124}, {1280, 719}, "2x window smaller than the art: up to the art's width"},
        {{2560, 1440}, {5120, 2880}, {2560, 1440}, "2x screen larger than the art: one pixel per unit"},
        {{640, 360}, {320, 180}, {320, 180}, "fewer pixels than units stay as they are"},
        {{0, 0}, {800, 600}, {800, 600}, "no window size yet"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.drawn, sdl::CappedDrawingSize(c.units, c.pixels)) << c.what;
}

class WindowTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        // GTEST_SKIP returns from SetUp here, so the test body does not run but TearDown still
        // does. Whatever is set up below this line must therefore be optional for TearDown.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (run under xvfb-run -a)";
#if DRESSUP_LEAK_CHECKS
        // X, GL and sound drivers keep allocations until exit (from modules unloaded by then,
        // so no suppression can name them); what this thread allocates here is not reported.
        __lsan_disable();
        // Remembered because a skipped test never reaches the disable call, and LeakSanitizer
        // aborts on an enable without a matching disable.
        leaksOff_ = true;
#endif
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        InputBackend::Install();
    }
    void TearDown() override {
        // The base class is torn down first, while leak reporting is still off on this thread.
        test::EngineTest::TearDown();
#if DRESSUP_LEAK_CHECKS
        if (leaksOff_) __lsan_enable();
#endif
    }

private:
    // Builds without leak checks never read this, hence the attribute.
    [[maybe_unused]] bool leaksOff_ = false;
};

TEST_F(WindowTest, OpensDrawsTakesInputAndClosesOnQuit) {
    SdlBackend backend;
    BackendOptions options;
    options.width = 320;
    options.height = 200;
    options.vsync = false;
    ASSERT_TRUE(backend.Init(options));
    EXPECT_EQ(backend.width(), Screen::width());
    EXPECT_EQ(backend.height(), Screen::height());
    // A lower bound, not equality: a high-density display can give the drawable more pixels than
    // the window has units.
    EXPECT_GE(Screen::width(), 320);

    std::vector<std::uint8_t> rgba(4 * 4 * 4, 255);
    for (std::size_t i = 0; i < rgba.size(); i += 4) rgba[i + 1] = rgba[i + 2] = 0;  // red
    const Texture red("red", 4, 4, rgba);
    DrawList list;
    list.clearColor = Color::FromBytes(0, 0, 80);
    DrawCommand c;
    c.texture = &red;
    c.source = {0, 0, 4, 4};
    // Scales the picture to 50x50 and moves it by 10, so it covers 10 to 60 on both axes and the
    // pixel read at (20, 20) lies well inside.
    c.transform = {50, 0, 0, 50, 10, 10};
    list.commands.push_back(c);
    // The list is handed over by pointer and its command points at the texture, so both must stay
    // alive while frames are drawn.
    backend.SetDrawListSource([&] { return &list; });
    backend.Install();
    ASSERT_TRUE(backend.BeginFrame());
    Run(2);
    const std::string path = (tempDir() / "window.png").string();
    ASSERT_TRUE(backend.Screenshot(path));
    const auto px = backend.painter().PixelAt(20, 20);
    EXPECT_EQ(255, px[0]);
    // Blue tells the picture from the background, whose blue is 80.
    EXPECT_EQ(0, px[2]);

    // A left click at window point (30, 40): pressed at screen (30, height - 40) in drawable pixels.
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = 30;
    e.button.y = 40;
    e.button.windowID = 0;
    SDL_PushEvent(&e);
    // BeginFrame has to come before Run: it takes the pushed event from SDL's queue, and the
    // engine frame after it then sees the button as newly pressed.
    ASSERT_TRUE(backend.BeginFrame());
    Run(1);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(1), &ww, &wh);
    // Drawable pixels per window unit. With 640 pixels across a 320 unit window it is 2, and the
    // click is expected at x = 60 and 80 below the top. If no window is found, ww stays 0 and the
    // scale falls back to 1 instead of dividing by zero.
    const float scale = ww > 0 ? static_cast<float>(backend.width()) / ww : 1;
    EXPECT_NEAR(30 * scale, Input::mousePosition().x, 1);
    EXPECT_NEAR(backend.height() - 40 * scale, Input::mousePosition().y, 1);

    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_q;
    SDL_PushEvent(&key);
    ASSERT_TRUE(backend.BeginFrame());
    Run(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    // A quit request shows up as a false return, which tells the caller to stop running frames.
    EXPECT_FALSE(backend.BeginFrame());
    backend.Shutdown();
}

// The window shows masks by their alpha shape, inside and outside, as offscreen frames do.
TEST_F(WindowTest, MasksAreAlphaShapedInTheWindow) {
    SdlBackend backend;
    BackendOptions options;
    options.width = 200;
    options.height = 100;
    options.vsync = false;
    ASSERT_TRUE(backend.Init(options));
    // A mask whose left half is transparent: its bounding box is the whole square.
    std::vector<std::uint8_t> maskPixels(8 * 8 * 4, 255);
    // Only the alpha byte of columns 0 to 3 is cleared; their colour stays white, so the shape
    // comes from alpha alone.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 4; ++x) maskPixels[(y * 8 + x) * 4 + 3] = 0;
    const Texture mask("halfMask", 8, 8, maskPixels);
    const Texture red("red", 4, 4, std::vector<std::uint8_t>{[] {
                          std::vector<std::uint8_t> v(4 * 4 * 4, 255);
                          for (std::size_t i = 0; i < v.size(); i += 4) v[i + 1] = v[i + 2] = 0;
                          return v;
                      }()});
    // Builds a list with one masked picture, shown either where the mask is opaque or where it is
    // not. The three commands belong together through maskId 1. The returned list still points at
    // mask and red, which outlive it.
    const auto run = [&](bool inside) {
        DrawList list;
        list.clearColor = Color::FromBytes(0, 0, 80);
        DrawCommand begin;
        begin.kind = DrawCommand::Kind::MaskBegin;
        begin.texture = &mask;
        begin.source = {0, 0, 8, 8};
        begin.transform = {80, 0, 0, 80, 10, 10};
        begin.maskId = 1;
        DrawCommand image;
        image.texture = &red;
        image.source = {0, 0, 4, 4};
        // The same placement as the mask: both cover 10 to 90, with the mask's transparent half
        // ending at x = 50. The samples at 25 and 70 therefore fall in different halves, and 150
        // is beyond both.
        image.transform = {80, 0, 0, 80, 10, 10};
        image.maskId = 1;
        image.insideMask = inside;
        image.outsideMask = !inside;
        DrawCommand end;
        end.kind = DrawCommand::Kind::MaskEnd;
        end.maskId = 1;
        list.commands = {begin, image, end};
        return list;
    };
    for (bool inside : {true, false}) {
        const DrawList list = run(inside);
        backend.DrawFrame(list);
        std::vector<std::uint8_t> rgba;
        ASSERT_TRUE(backend.ReadWindowPixels(rgba));
        const auto at = [&](int x, int y) {
            // Four bytes per pixel, rows as wide as the drawable: at a width of 200, the pixel
            // (25, 50) starts at byte (50 * 200 + 25) * 4 = 40100.
            const std::size_t i = (static_cast<std::size_t>(y) * backend.width() + x) * 4;
            return std::array<int, 3>{rgba[i], rgba[i + 1], rgba[i + 2]};
        };
        const std::array<int, 3> redPx{255, 0, 0}, clear{0, 0, 80};
        // Masking by the bounding box would fail here, since this point is inside the square
        // although the mask is transparent there.
        EXPECT_EQ(inside ? clear : redPx, at(25, 50)) << (inside ? "inside" : "outside") << ": transparent half";
        EXPECT_EQ(inside ? redPx : clear, at(70, 50)) << (inside ? "inside" : "outside") << ": opaque half";
        EXPECT_EQ(clear, at(150, 50));
        std::vector<std::uint8_t> shot;
        // The painter's own copy of the frame must match what was read back from the window. Alpha
        // is left out of the comparison.
        backend.painter().CopyRgba(shot);
        for (const auto& [x, y] : {std::pair{25, 50}, std::pair{70, 50}, std::pair{150, 50}})
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(shot[(static_cast<std::size_t>(y) * backend.width() + x) * 4 + c],
                          rgba[(static_cast<std::size_t>(y) * backend.width() + x) * 4 + c])
                    << "the window differs from the screenshot at " << x << "," << y;
    }
    backend.Shutdown();
}

}  // namespace
}  // namespace dressup
