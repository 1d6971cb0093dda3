// Offscreen frame drawing: the cost of one 1280x720 frame, and what a warm frame allocates or
// uploads (counters "allocs/frame" and "uploads/frame" must stay 0).
//   Frame200Sprites20Texts  200 sprites of 256x256 (drawn at 48..176 px, a tenth of them turning)
//                           and 20 texts over a full-screen background
//   ReferenceScene          background, a 320x640 character, 64 items of 256x256 at 64x64 and a
//                           turning 128x128 sprite (the scene our frame is compared on)
// The argument is the number of drawing threads (0 = from the hardware). DRESSUP_BENCH_SHOT=dir
// saves a picture of each scene there.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Log.h"

namespace {
std::atomic<std::uint64_t> g_allocs{0};
}

// Counting replacement of the global allocator (free() pairs with the malloc() below).
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace dressup;

namespace {

constexpr int kW = 1280, kH = 720;

std::unique_ptr<Texture> MakeTexture(const std::string& name, int w, int h, bool opaque, int hue) {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
            const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy);
            p[0] = static_cast<std::uint8_t>((x * 255 / w + hue * 37) % 256);
            p[1] = static_cast<std::uint8_t>((y * 255 / h + hue * 91) % 256);
            p[2] = static_cast<std::uint8_t>(hue * 53 % 256);
            // Sprites: a soft-edged round shape with transparent corners, like cut-out art.
            p[3] = opaque ? 255 : (r < 0.45f ? 255 : (r < 0.5f ? static_cast<std::uint8_t>((0.5f - r) / 0.05f * 255) : 0));
        }
    return std::make_unique<Texture>(name, w, h, std::move(rgba));
}

DrawCommand Image(const Texture& t, float x, float y, float w, float h, float angle = 0) {
    DrawCommand c;
    c.texture = &t;
    c.source = {0, 0, static_cast<float>(t.width()), static_cast<float>(t.height())};
    // Turning about the quad's centre.
    const float cs = std::cos(angle), sn = std::sin(angle);
    c.transform = {w * cs, w * sn, -h * sn, h * cs, x + w / 2 - (w * cs - h * sn) / 2, y + h / 2 - (w * sn + h * cs) / 2};
    return c;
}

struct Scene {
    std::vector<std::unique_ptr<Texture>> textures;
    DrawList list;
    std::vector<int> turning;  // commands whose angle changes every frame
};

void Report(benchmark::State& state, sdl::FramePainter& painter, Scene& scene, const char* name) {
    int frame = 0;
    // Warm up: textures converted, steady sizes resampled, texts rendered.
    for (int i = 0; i < 4; ++i) painter.Paint(scene.list, kW, kH);
    const sdl::PaintStats before = painter.stats();
    const std::uint64_t allocsBefore = g_allocs.load();
    std::int64_t frames = 0;
    for (auto _ : state) {
        ++frame;
        for (int index : scene.turning) {
            DrawCommand& c = scene.list.commands[index];
            const float w = std::hypot(c.transform.a, c.transform.b), h = std::hypot(c.transform.c, c.transform.d);
            const float cx = c.transform.tx + (c.transform.a + c.transform.c) / 2, cy = c.transform.ty + (c.transform.b + c.transform.d) / 2;
            const float angle = frame * 0.05f + index;
            c = Image(*c.texture, cx - w / 2, cy - h / 2, w, h, angle);
        }
        painter.Paint(scene.list, kW, kH);
        benchmark::DoNotOptimize(painter.pixels());
        ++frames;
    }
    const sdl::PaintStats after = painter.stats();
    const double n = static_cast<double>(std::max<std::int64_t>(frames, 1));
    state.counters["allocs/frame"] = static_cast<double>(g_allocs.load() - allocsBefore) / n;
    state.counters["uploads/frame"] =
        static_cast<double>((after.textureUploads - before.textureUploads) + (after.scaledBuilds - before.scaledBuilds) +
                            (after.textRenders - before.textRenders)) / n;
    state.counters["threads"] = painter.threads();
    // DRESSUP_BENCH_SHOT=folder keeps a picture of each scene, to see what was measured.
    if (const char* folder = std::getenv("DRESSUP_BENCH_SHOT")) {
        std::vector<std::uint8_t> rgba;
        painter.CopyRgba(rgba);
        SavePngRgba(std::string(folder) + "/" + name + std::to_string(state.range(0)) + ".png", rgba.data(), kW, kH);
    }
}

void Frame200Sprites20Texts(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Scene s;
    s.textures.push_back(MakeTexture("background", 1920, 1080, true, 1));
    s.list.commands.push_back(Image(*s.textures[0], 0, 0, kW, kH));
    for (int i = 0; i < 20; ++i) s.textures.push_back(MakeTexture("sprite" + std::to_string(i), 256, 256, false, i + 2));
    for (int i = 0; i < 200; ++i) {
        const float size = 48.0f + static_cast<float>((i * 37) % 128);
        const float x = static_cast<float>((i * 211) % (kW - 180)), y = static_cast<float>((i * 97) % (kH - 180));
        s.list.commands.push_back(Image(*s.textures[1 + i % 20], x, y, size, size));
        if (i % 10 == 0) s.turning.push_back(static_cast<int>(s.list.commands.size()) - 1);
    }
    const char* words[] = {"Привет!", "Dress up", "Уровень 3", "Coins: 120", "Готово"};
    for (int i = 0; i < 20; ++i) {
        DrawCommand t;
        t.kind = DrawCommand::Kind::Text;
        t.text = words[i % 5];
        t.fontSize = 24.0f + static_cast<float>(i % 4) * 8;
        t.transform = {1, 0, 0, 1, 100.0f + static_cast<float>((i * 173) % 1080), 40.0f + static_cast<float>(i * 32)};
        t.color = {1, 1, static_cast<float>(i % 2), 1};
        s.list.commands.push_back(t);
    }
    sdl::FramePainter painter(static_cast<int>(state.range(0)));
    painter.SetFontPath(DRESSUP_FONT_FILE);
    Report(state, painter, s, "Frame200Sprites20Texts");
}

void ReferenceScene(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    Scene s;
    s.textures.push_back(MakeTexture("background", kW, kH, true, 1));
    s.textures.push_back(MakeTexture("character", 320, 640, false, 2));
    s.textures.push_back(MakeTexture("item", 256, 256, false, 3));
    s.textures.push_back(MakeTexture("spinner", 128, 128, false, 4));
    s.list.commands.push_back(Image(*s.textures[0], 0, 0, kW, kH));
    s.list.commands.push_back(Image(*s.textures[1], 480, 40, 320, 640));
    for (int i = 0; i < 64; ++i)
        s.list.commands.push_back(Image(*s.textures[2], static_cast<float>(20 + (i % 16) * 76), static_cast<float>(20 + (i / 16) * 170), 64, 64));
    s.list.commands.push_back(Image(*s.textures[3], 1000, 500, 128, 128, 0.3f));
    s.turning.push_back(static_cast<int>(s.list.commands.size()) - 1);
    sdl::FramePainter painter(static_cast<int>(state.range(0)));
    Report(state, painter, s, "ReferenceScene");
}

}  // namespace

BENCHMARK(Frame200Sprites20Texts)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(ReferenceScene)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
