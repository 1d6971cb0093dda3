// Render model costs: building the frame's draw list, and stepping animators.
// Heap allocations are counted (global operator new) and reported per iteration: a warm build
// must show 0.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"

// The replaced operators below pair malloc with free; GCC sees free() of memory from a
// (replaced) new at inlined call sites and warns wrongly.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif

namespace {
// Measures building a draw list and advancing animators over one shared test scene. Replaced
// global allocation operators bump a counter, and the draw list benchmark reads it before and
// after its loop to get allocations per build. Populate resets the engine and fills it with
// objects holding raw pointers into a Scene local to the benchmark. Each benchmark therefore
// resets the engine again before that Scene goes out of scope.
std::atomic<std::uint64_t> g_allocations{0};
}

// The default array new forwards here too, so vector and string storage is counted as well. A
// request for 0 bytes becomes 1, because malloc(0) may return null and that would be taken for a
// failure.
void* operator new(std::size_t size) {
    ++g_allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace dressup;

namespace {

// Owns what the components only point to. Sprites sit behind unique_ptr so their addresses hold
// when the vector grows.
struct Scene {
    std::vector<std::unique_ptr<Sprite>> sprites;
    std::unique_ptr<AnimatorController> controller;
};

// 200 sprites over five layers with mixed orders, a quarter of them turned and scaled, a
// masked panel of 20, and 20 text meshes (prices).
void Populate(Scene& s) {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    Screen::SetSize(1280, 720);
    SceneObject& cam = Engine::Get().CreateObject("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    cam.AddComponent<Camera>().orthographicSize = 3.6f;
    // Static because renderers keep its address after Populate returns.
    static Material inside{"inside", MaskInteraction::VisibleInsideMask, false};
    const char* layers[] = {"Background", "Default", "Character", "Items", "UI"};
    ProjectSettings p;
    p.sortingLayers.assign(std::begin(layers), std::end(layers));
    ProjectSettings::Override(p);
    for (int i = 0; i < 8; ++i) {
        auto sp = std::make_unique<Sprite>();
        sp->texture = std::make_shared<Texture>("t" + std::to_string(i), 64, 64, std::vector<std::uint8_t>(64 * 64 * 4, 255));
        sp->rect = {0, 0, 64, 64};
        sp->pixelsPerUnit = 200;
        s.sprites.push_back(std::move(sp));
    }
    SceneObject& maskObj = Engine::Get().CreateObject("PanelMask");
    auto& mask = maskObj.AddComponent<SpriteMask>();
    mask.sprite = s.sprites[0].get();
    mask.sortingLayerName = "Items";
    for (int i = 0; i < 200; ++i) {
        SceneObject& o = Engine::Get().CreateObject("s" + std::to_string(i));
        // A grid of 20 columns and 10 rows: i = 45 is column 5, row 2, at x = -2.5, y = -1.8.
        o.transform().SetPosition({-5.0f + (i % 20) * 0.5f, -3.0f + (i / 20) * 0.6f, 0});
        if (i % 4 == 0) {
            o.transform().SetEulerAngles({0, 0, 15.0f * i});
            o.transform().SetLocalScale({1.5f, 1.5f, 1});
        }
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = s.sprites[static_cast<std::size_t>(i) % s.sprites.size()].get();
        r.sortingLayerName = layers[i % 5];
        // Spreads the orders out of creation order but leaves ties: each layer gets 40 sprites on
        // 10 distinct orders, so i = 0 and i = 50 share "Background" and order 0.
        r.sortingOrder = (i * 37) % 50;
        // i = 3, 13, 23 and so on also give i % 5 == 3, so all 20 masked sprites land in "Items",
        // the layer named on the mask.
        if (i % 10 == 3) r.material = &inside;
    }
    for (int i = 0; i < 20; ++i) {
        SceneObject& o = Engine::Get().CreateObject("price" + std::to_string(i));
        o.transform().SetPosition({-4.0f + i * 0.4f, 2.5f, 0});
        auto& t = o.AddComponent<TextMesh>();
        t.text = "Price " + std::to_string(100 + i * 5);
        t.sortingLayerName = "Items";
        t.sortingOrder = i;
    }
}

void BM_BuildDrawList200Sprites20Texts(benchmark::State& state) {
    Scene s;
    Populate(s);
    RenderModel::Build();  // warm: storage sized, layer names cached
    RenderModel::Build();
    // Read after the warm builds, so their first-time allocations stay out of the figure.
    const std::uint64_t before = g_allocations;
    for (auto _ : state) {
        RenderModel::Build();
        benchmark::DoNotOptimize(RenderModel::CurrentDrawList().commands.data());
    }
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(g_allocations - before) / static_cast<double>(state.iterations()));
    state.counters["commands"] = static_cast<double>(RenderModel::CurrentDrawList().commands.size());
    Engine::Reset();
}
BENCHMARK(BM_BuildDrawList200Sprites20Texts);

void BM_Step100Animators(benchmark::State& state) {
    Scene s;
    Populate(s);
    // Spin loops until Trigger sends any state to Pulse, which returns to Spin at exit time 1. The
    // Scene keeps the parsed controller because the animators hold only a raw pointer to it.
    s.controller = ParseAnimatorController(R"({
      "parameters": [{"name": "speed", "type": "float", "default": 1}, {"name": "Trigger", "type": "trigger"}],
      "states": [{"name": "Spin", "clip": "Spin", "speedParameter": "speed"}, {"name": "Pulse", "clip": "Pulse"}],
      "transitions": [{"from": "*", "to": "Pulse", "conditions": [{"parameter": "Trigger"}]},
                      {"from": "Pulse", "to": "Spin", "exitTime": 1}],
      "clips": {"Spin": {"length": 1, "loop": true, "curves": [{"property": "localRotation", "keys": [[0, 0], [1, 360]]}]},
                "Pulse": {"length": 0.5, "curves": [{"property": "localScale", "keys": [[0, [1, 1]], [0.25, [1.2, 1.2]], [0.5, [1, 1]]]},
                                                     {"property": "alpha", "keys": [[0, 1], [0.5, 0.5]]}]}}
    })", "bench");
    std::vector<Animator*> animators;
    for (int i = 0; i < 100; ++i) {
        SceneObject& o = Engine::Get().CreateObject("a" + std::to_string(i));
        o.AddComponent<SpriteRenderer>().sprite = s.sprites[0].get();
        Animator& a = o.AddComponent<Animator>();
        a.controller = s.controller.get();
        animators.push_back(&a);
    }
    int frame = 0;
    for (auto _ : state) {
        // Every 30th frame one animator is triggered, so transitions are part of the cost. The
        // index is the frame modulo 100: frames 30, 60, 90 and 120 pick animators 30, 60, 90 and
        // 20, and ten animators take turns over 300 frames.
        if (++frame % 30 == 0) animators[static_cast<std::size_t>(frame) % animators.size()]->SetTrigger("Trigger");
        // Advance is called directly instead of stepping the engine, so the other objects in the
        // scene add no frame work to the timing.
        for (Animator* a : animators) a->Advance(1.0f / 60);
    }
    Engine::Reset();
}
BENCHMARK(BM_Step100Animators);

}  // namespace
