// One frame of the drag engine while an item is dragged: 100 items and 20 targets on a game-sized
// board, the pointer held and moving. Logic only: no renderer, no interface, just the frame loop
// with input sampling, the engine, the items' size and rotation steps and the point queries.
#include <benchmark/benchmark.h>

#include <string>

#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/services/Input.h"

using namespace dressup;
using namespace Quorvin;

namespace {

constexpr float kDt = 1.0f / 60.0f;

struct Board {
    Camera* camera = nullptr;
    DragGame* game = nullptr;
    DragGame_Child* dragged = nullptr;
};

Board BuildBoard(int items, int targets) {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    InputBackend::Install();
    Screen::SetSize(1280, 720);
    Board b;
    SceneObject& cam = Engine::Get().CreateObject("Main Camera");
    cam.transform().SetPosition({0, 0, -10});
    b.camera = &cam.AddComponent<Camera>();
    b.game = &Engine::Get().CreateObject("DragGame").AddComponent<DragGame>();
    // Items in a panel strip on the left (a grid of 10 × 10), targets in a column on the right.
    for (int i = 0; i < items; ++i) {
        SceneObject& o = Engine::Get().CreateObject("Item_" + std::to_string(i));
        o.transform().SetPosition({-6.0f + 0.45f * static_cast<float>(i % 10), -3.0f + 0.6f * static_cast<float>(i / 10)});
        o.AddComponent<SpriteRenderer>().sortingOrder = i % 7;
        o.AddComponent<BoxCollider2D>().size = {0.4f, 0.5f};
        DragGame_Child& c = o.AddComponent<DragGame_Child>();
        if (i == 0) b.dragged = &c;
    }
    for (int i = 0; i < targets; ++i) {
        SceneObject& o = Engine::Get().CreateObject("Slot_" + std::to_string(i));
        o.transform().SetPosition({3.0f + 1.2f * static_cast<float>(i % 4), -3.0f + 1.3f * static_cast<float>(i / 4)});
        o.AddComponent<SpriteRenderer>().sortingOrder = 10 + i;
        o.AddComponent<BoxCollider2D>().size = {1, 1.2f};
        o.AddComponent<DragGame_Parent>();
    }
    b.game->OverrideLevelParams(1000, DragGameType::getAnyByCompareNames);
    for (int i = 0; i < 20; ++i) Engine::Get().Step(kDt);  // starts, and the press guard runs out
    const Vector3 at = b.camera->WorldToScreenPoint(b.dragged->transform().position());
    InputBackend::SetPointerPosition({at.x, at.y});
    InputBackend::SetPointerDown(true);
    Engine::Get().Step(kDt);
    return b;
}

void BM_DragFrame(benchmark::State& state) {
    Board b = BuildBoard(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!b.game->pressed || b.game->hit() != b.dragged) {
        state.SkipWithError("the drag did not start");
        return;
    }
    long updates = 0;
    const auto token = DragGame::OnDragUpdate.Add([&](DragGame_Child*) { ++updates; });
    float minX = 1e9f, maxX = -1e9f;
    int frame = 0;
    for (auto _ : state) {
        // The pointer sweeps back and forth across the board, over items and targets.
        const float t = static_cast<float>(frame++ % 240) / 240.0f;
        InputBackend::SetPointerPosition({200 + 900 * (t < 0.5f ? 2 * t : 2 - 2 * t), 360});
        Engine::Get().Step(kDt);
        const float x = b.dragged->transform().position().x;
        minX = x < minX ? x : minX;
        maxX = x > maxX ? x : maxX;
    }
    DragGame::OnDragUpdate.Remove(token);
    // Proof that every frame dragged: one update each, and the item crossed the board.
    state.counters["updates/frame"] = static_cast<double>(updates) / static_cast<double>(state.iterations());
    state.counters["x span"] = maxX - minX;
    if (!b.game->pressed) state.SkipWithError("the drag ended during the run");
    Engine::Reset();
}
BENCHMARK(BM_DragFrame)->Args({100, 20})->Unit(benchmark::kMicrosecond);

}  // namespace
