// Layer ordering: one refresh of the controller, which the game runs every half second and
// whenever an element joins (aim: under 0.1 ms for 200 elements).
#include <benchmark/benchmark.h>

#include <string>

#include "layers/LayerController.h"
#include "layers/LayerElement.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderers.h"

using namespace dressup;

namespace {

// 200 elements with three renderers each (the object's own and two children), at spread
// heights; a few in a second pass and in the bands so every branch of the refresh runs.
Quorvin::LayerController& Build(int elements) {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    auto& controller = Engine::Get().CreateObject("LayerController").AddComponent<Quorvin::LayerController>();
    for (int i = 0; i < elements; ++i) {
        SceneObject& o = Engine::Get().CreateObject("Item" + std::to_string(i));
        o.transform().SetPosition({0, float((i * 37) % 101) * 0.1f, 0});
        o.AddComponent<SpriteRenderer>().sortingOrder = 0;
        for (int c = 0; c < 2; ++c)
            Engine::Get().CreateObject("Part", &o.transform()).AddComponent<SpriteRenderer>().sortingOrder = c + 1;
        auto& e = o.AddComponent<Quorvin::LayerElement>();
        if (i % 50 == 1) e.sortLayer = 1;
        if (i % 67 == 2) e.lower = true;
        if (i % 71 == 3) e.upper = true;
    }
    Engine::Get().Step(1.0f / 60);  // records every element and lists it
    return controller;
}

void BM_LayerRefresh(benchmark::State& state) {
    Quorvin::LayerController& controller = Build(static_cast<int>(state.range(0)));
    int frame = 0;
    for (auto _ : state) {
        // Something moves between refreshes, as in play: the sort has work to do.
        Transform& moved = controller.list_LayerElements[static_cast<std::size_t>(frame++ % 20)]->transform();
        moved.SetPosition({0, -moved.position().y, 0});
        controller.ManualLayerRefresh();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Engine::Reset();
}
BENCHMARK(BM_LayerRefresh)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
