// A scene change frees the painter's pictures that neither the new scene (drawn on its first
// frame, or prepared for it) nor the scene just left uses; shared ones stay converted, and a
// released picture drawn again is converted again and looks the same.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Engine.h"
#include "platform/data/ImageFile.h"
#include "platform/data/Resources.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"
#include "DrawCommands.h"

namespace dressup {
namespace {

using test::Image;

using Px = std::array<std::uint8_t, 4>;

// A w x h picture from PNG bytes (so a released one has to be decoded again), with a colour
// of its own and a transparent corner.
std::unique_ptr<Texture> Picture(const std::string& name, int w, int h, std::uint8_t red) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            const bool corner = x < 2 && y < 2;
            p[0] = red, p[1] = static_cast<std::uint8_t>(x * 20), p[2] = static_cast<std::uint8_t>(y * 20);
            p[3] = corner ? 0 : 255;
        }
    std::string error;
    const std::vector<std::uint8_t> png = EncodePng(rgba.data(), w, h, error);
    EXPECT_TRUE(error.empty()) << error;
    return std::make_unique<Texture>(name, std::vector<unsigned char>(png.begin(), png.end()), w, h);
}

std::vector<Px> Frame(const sdl::FramePainter& p) {
    std::vector<Px> out;
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) out.push_back(p.PixelAt(x, y));
    return out;
}

constexpr int kW = 48, kH = 24;

// Three scenes sharing one picture: A also draws `onlyA` at twice its size (so it has a resized
// copy too), B draws `onlyB`, C only the shared one.
struct Scenes {
    std::unique_ptr<Texture> shared = Picture("shared", 8, 8, 200);
    std::unique_ptr<Texture> onlyA = Picture("onlyA", 8, 8, 90);
    std::unique_ptr<Texture> onlyB = Picture("onlyB", 8, 8, 30);
    DrawList a, b, c;
    Scenes() {
        a.clearColor = b.clearColor = c.clearColor = Color::Black();
        a.commands = {Image(*shared, 0, 0, 8, 8), Image(*onlyA, 10, 0, 16, 16)};
        b.commands = {Image(*shared, 0, 0, 8, 8), Image(*onlyB, 30, 0, 8, 8)};
        c.commands = {Image(*shared, 0, 0, 8, 8)};
    }
};

class SceneChangeTest : public test::EngineTest {};

TEST_F(SceneChangeTest, PicturesOfNeitherTheNewSceneNorTheOneLeftAreFreed) {
    struct Case {
        const char* name;
        bool prepareOnlyB;  // B's own picture is prepared after the change, before B's first frame
        bool bDrawsOnlyB;   // ... or drawn on that frame
    };
    for (const Case& c : {Case{"drawn on the first frame", false, true}, Case{"prepared before it", true, false},
                          Case{"both", true, true}}) {
        SCOPED_TRACE(c.name);
        Scenes s;
        if (!c.bDrawsOnlyB) s.b.commands.pop_back();
        sdl::FramePainter painter(2);
        sdl::TextureImages& images = painter.textures();
        for (int i = 0; i < 3; ++i) painter.Paint(s.a, kW, kH);
        ASSERT_EQ(painter.stats().scaledBuilds, 1u);
        const std::size_t bytesInA = images.bytes();

        // A -> B: A is the scene just left, so nothing of it goes yet.
        painter.SceneChanged();
        if (c.prepareOnlyB) images.Prepare({s.onlyB.get()});
        painter.Paint(s.b, kW, kH);
        EXPECT_TRUE(images.IsReady(*s.onlyA));
        EXPECT_TRUE(images.IsReady(*s.onlyB));

        // B -> C: what only A used goes; B's and the shared picture stay, nothing is converted.
        painter.SceneChanged();
        painter.Paint(s.c, kW, kH);
        EXPECT_FALSE(images.IsReady(*s.onlyA)) << "a picture of the scene before last is kept";
        EXPECT_TRUE(images.IsReady(*s.onlyB)) << "the scene just left lost its picture";
        EXPECT_TRUE(images.IsReady(*s.shared));
        EXPECT_EQ(painter.stats().textureUploads, 3u) << "a kept picture was converted again";
        EXPECT_EQ(images.bytes(), bytesInA) << "onlyA (the size of onlyB) is still held";
        // Later frames of the same scene release nothing.
        painter.Paint(s.c, kW, kH);
        EXPECT_TRUE(images.IsReady(*s.onlyB));

        // C -> A: its picture is decoded again (the painter took the texture's pixels) and gets a
        // fresh resized copy; every frame looks as a painter that never left draws it.
        painter.SceneChanged();
        sdl::FramePainter fresh(1);
        for (int i = 0; i < 3; ++i) {
            painter.Paint(s.a, kW, kH);
            fresh.Paint(s.a, kW, kH);
            ASSERT_EQ(Frame(painter), Frame(fresh)) << "frame " << i << " after returning";
        }
        EXPECT_EQ(painter.stats().textureUploads, 4u);
        EXPECT_EQ(painter.stats().scaledBuilds, 2u) << "the released picture's resized copy was kept";
        EXPECT_FALSE(images.IsReady(*s.onlyB));
        EXPECT_TRUE(images.IsReady(*s.shared));
    }
}

// Queued for the worker under one scene, which is two changes back before anything draws it:
// whether the release finds it queued, being converted or done, drawing it afterwards shows it
// (the sanitizer runs catch a release of one the worker still holds).
TEST_F(SceneChangeTest, APictureQueuedForTheBackgroundSurvivesSceneChanges) {
    for (int run = 0; run < 20; ++run) {
        Scenes s;
        sdl::FramePainter painter(2);
        painter.Paint(s.a, kW, kH);
        painter.textures().PrepareInBackground({s.onlyB.get()});
        for (int change = 0; change < 2; ++change) {
            painter.SceneChanged();
            painter.Paint(s.a, kW, kH);
        }
        painter.Paint(s.b, kW, kH);
        ASSERT_TRUE(painter.textures().IsReady(*s.onlyB)) << "run " << run;
        ASSERT_EQ(painter.PixelAt(34, 4), (Px{30, 80, 80, 255})) << "run " << run;
    }
}

// The back end tells the painter when the engine's active scene is another one.
TEST_F(SceneChangeTest, TheBackEndReleasesOnSceneChangesButNotBeforeTheFirstScene) {
    Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    Scenes s;
    SdlBackend backend;
    BackendOptions options;
    options.offscreen = true;
    options.width = kW;
    options.height = kH;
    ASSERT_TRUE(backend.Init(options));
    const DrawList* current = &s.a;
    backend.SetDrawListSource([&]() -> const DrawList* { return current; });
    backend.Install();
    sdl::TextureImages& images = backend.painter().textures();

    // Prepared before the first frame (start-up), drawn only later: kept.
    backend.PrepareTextures({s.shared.get(), s.onlyA.get()}, {});
    current = &s.b;
    backend.PrepareTextures({s.onlyB.get()});
    Run(2);
    EXPECT_TRUE(images.IsReady(*s.onlyA)) << "the first scene's start-up pictures were freed";

    // Two changes: the first scene's own picture goes with the second.
    Engine::Get().ReplaceActiveScene("Second");
    Run(1);
    EXPECT_TRUE(images.IsReady(*s.onlyA)) << "freed when its scene was just left";
    Engine::Get().ReplaceActiveScene("Third");
    Run(1);
    EXPECT_FALSE(images.IsReady(*s.onlyA));
    EXPECT_TRUE(images.IsReady(*s.onlyB));
    EXPECT_TRUE(images.IsReady(*s.shared));

    // What is prepared for the new scene before its first frame belongs to it; frames without
    // a change release nothing.
    Engine::Get().ReplaceActiveScene("Fourth");
    backend.PrepareTextures({s.onlyA.get()});
    current = &s.c;
    Run(1);
    Engine::Get().ReplaceActiveScene("Fifth");
    current = &s.a;
    Run(3);
    EXPECT_TRUE(images.IsReady(*s.onlyA));
    EXPECT_FALSE(images.IsReady(*s.onlyB));
    const Px drawn = backend.painter().PixelAt(20, 10);  // away from the transparent corner
    EXPECT_EQ(drawn[0], 90) << "the kept picture draws after the changes";
    backend.Shutdown();
}

}  // namespace
}  // namespace dressup
