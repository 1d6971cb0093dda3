// Engine core costs: the empty frame, template copies, event invocation and scene loading.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/event/Event.h"
#include "platform/scene/SceneData.h"

using namespace dressup;

namespace {

// Times the engine through small components whose hooks do almost nothing, so the figures show the
// engine's own work. Setup() resets the engine and registers the component types, and MakeEntry()
// produces the JSON that the template and scene benchmarks build from. Objects destroyed in a pass
// are followed by a Step() inside the timed part, so their release is counted too. The event
// benchmark needs no engine and calls its listeners directly.
struct Counter : Component {
    int n = 0;
    float speed = 1;
    template <class V> void Fields(V& v) { v("speed", speed); }
    void OnFrame() override { ++n; }
};
struct Idle : Component {};
struct Mover : Component {
    float speed = 1;
    template <class V> void Fields(V& v) { v("speed", speed); }
    void OnAfterFrame() override {}
};

// The registered names must match the "type" strings written by MakeEntry(), so this runs before a
// template is instantiated or a scene is loaded.
void Setup() {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    ComponentRegistry::Register<Counter>("Counter");
    ComponentRegistry::Register<Idle>("Idle");
    ComponentRegistry::Register<Mover>("Mover");
}

// One frame over 1,000 objects with three components each.
void BM_FrameOver1000Objects(benchmark::State& state) {
    Setup();
    for (int i = 0; i < 1000; ++i) {
        SceneObject& o = Engine::Get().CreateObject("o" + std::to_string(i));
        o.AddComponent<Counter>();
        o.AddComponent<Idle>();
        o.AddComponent<Mover>();
    }
    // One frame runs untimed, so first-frame work on the new components stays out of the figure.
    Engine::Get().Step(1.0f / 60);
    for (auto _ : state) Engine::Get().Step(1.0f / 60);
    // 1,000 objects times three components; Idle counts as an item although it overrides no hook.
    state.SetItemsProcessed(state.iterations() * 3000);
    Engine::Reset();
}
BENCHMARK(BM_FrameOver1000Objects)->Unit(benchmark::kMicrosecond);

// The counter is shared by reference, so names stay distinct across calls. MakeEntry(19, counter)
// from zero gives root n0 with children n1 to n19, 20 objects in all; children are made with a
// count of 0, which ends the recursion.
Json MakeEntry(int children, int& counter) {
    Json e = {{"name", "n" + std::to_string(counter++)},
              {"position", {1, 2, 0}},
              {"components", Json::array({{{"type", "Counter"}, {"speed", 2.5}}, {{"type", "Mover"}}})}};
    if (children > 0) {
        e["children"] = Json::array();
        for (int i = 0; i < children; ++i) e["children"].push_back(MakeEntry(0, counter));
    }
    return e;
}

// A copy of a 20-object template.
// Destroying every object of a big scene and freeing them at the end of the frame: half of them
// roots, half children, all destroyed one by one as a game would.
void BM_Free50000Objects(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Reset();
        Engine& e = Engine::Get();
        std::vector<SceneObject*> all;
        for (int i = 0; i < 25000; ++i) {
            SceneObject& root = e.CreateObject("root");
            all.push_back(&root);
            all.push_back(&e.CreateObject("child", &root.transform()));
        }
        state.ResumeTiming();
        // Walks backwards over root, child, root, child, so each child is destroyed by its own
        // call before its root is.
        for (auto it = all.rbegin(); it != all.rend(); ++it) e.Destroy(*it);
        e.Step(1.0f / 60);
        benchmark::DoNotOptimize(e.activeScene().objectCount());
    }
    Engine::Reset();
}
BENCHMARK(BM_Free50000Objects)->Unit(benchmark::kMillisecond);

void BM_Instantiate20ObjectTemplate(benchmark::State& state) {
    Setup();
    int counter = 0;
    Template t{"T", "T", MakeEntry(19, counter)};
    for (auto _ : state) {
        SceneObject* o = Instantiate(&t);
        Engine::Get().Destroy(o);
        // Without a frame per copy, destroyed objects would pile up from one iteration to the
        // next.
        Engine::Get().Step(1.0f / 60);
    }
    Engine::Reset();
}
BENCHMARK(BM_Instantiate20ObjectTemplate)->Unit(benchmark::kMicrosecond);

struct Listener {
    int hits = 0;
    void OnValue(int v) { hits += v; }
};

void BM_EventWith10Handlers(benchmark::State& state) {
    Event<int> e;
    Listener l[10];
    for (auto& x : l) e.Add(&x, &Listener::OnValue);
    for (auto _ : state) e.Invoke(1);
    benchmark::DoNotOptimize(l[0].hits);
}
BENCHMARK(BM_EventWith10Handlers);

// Loading a 500-object scene (parse + build + hooks).
void BM_Load500ObjectScene(benchmark::State& state) {
    Setup();
    int counter = 0;
    Json objects = Json::array();
    // 50 roots with 9 children each make the 500 objects.
    for (int i = 0; i < 50; ++i) objects.push_back(MakeEntry(9, counter));
    const std::string text = Json{{"objects", objects}}.dump();
    for (auto _ : state) {
        // A fresh scene for each load keeps objects from adding up; the swap is part of the
        // measured time.
        Engine::Get().ReplaceActiveScene("Bench");
        LoadSceneText(text, "Bench");
    }
    Engine::Reset();
}
BENCHMARK(BM_Load500ObjectScene)->Unit(benchmark::kMillisecond);

}  // namespace
