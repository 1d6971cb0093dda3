// Interface ray casts and draw-command building over a screen of 200 elements: 10 panels of
// 20 buttons (image + label) on two canvases, one of them a scrolling strip.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

namespace dressup {
namespace {

// Returns the new rect so that the caller can hang components on its object or use it as the
// parent of further rects.
RectTransform& AddRect(const std::string& name, Transform& parent, Vector2 size, Vector2 pos) {
    SceneObject& o = Engine::Get().CreateObject(name, &parent);
    RectTransform& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = size;
    rt.anchoredPosition = pos;
    return rt;
}

// Each canvas gets 5 panels, each with 9 buttons that carry a label: 2 * 5 * (1 + 9 * 2) = 190
// rects below the canvases.
void BuildScreen() {
    // The library may call a benchmark function several times while it settles on an iteration
    // count, so every build has to start from an empty engine.
    Engine::Reset();
    RegisterPlatformTypes();
    InstallPlatform();
    Screen::SetSize(1280, 720);
    for (int c = 0; c < 2; ++c) {
        SceneObject& co = Engine::Get().CreateObject(c == 0 ? "Canvas" : "Popup");
        co.AddComponent<RectTransform>();
        Canvas& canvas = co.AddComponent<Canvas>();
        canvas.sortingOrder = c;
        canvas.uiScaleMode = UiScaleMode::ScaleWithScreenSize;
        co.AddComponent<GraphicRaycaster>();
        for (int p = 0; p < 5; ++p) {
            // Panels sit at x = -500, -250, 0, 250 and 500; at 240 wide they leave gaps of 10 and
            // never overlap within a canvas.
            RectTransform& panel = AddRect("Panel", co.transform(), {240, 700}, {-500.0f + 250 * p, 0});
            panel.sceneObject().AddComponent<UIImage>();
            if (p == 2) panel.sceneObject().AddComponent<ScrollView>();
            for (int b = 0; b < 9; ++b) {
                // A step of 70 for a height of 60 keeps the buttons apart, from y = 300 down to
                // -260.
                RectTransform& button = AddRect("Button", panel.transform(), {200, 60}, {0, 300.0f - 70 * b});
                button.sceneObject().AddComponent<UIImage>();
                button.sceneObject().AddComponent<UIButton>();
                UIText& label = AddRect("Label", button.transform(), {180, 40}, {}).sceneObject().AddComponent<UIText>();
                label.text = "Button";
                // Labels 0, 2, 4, 6 and 8 take part in ray casts, the other four do not, so the
                // query meets both kinds.
                label.raycastTarget = b % 2 == 0;
            }
        }
    }
}

void BM_RaycastAll200Elements(benchmark::State& state) {
    BuildScreen();
    std::vector<RaycastResult> hits;
    std::size_t found = 0;
    for (auto _ : state) {
        // The vector is reused from one cast to the next, and the point stays the same over an
        // unchanged screen.
        EventSystem::RaycastAll({640, 400}, hits);
        found += hits.size();
        benchmark::DoNotOptimize(hits.data());
    }
    state.counters["hits"] = static_cast<double>(found) / static_cast<double>(state.iterations());
    Engine::Reset();
}
BENCHMARK(BM_RaycastAll200Elements);

void BM_BuildDrawCommands200Elements(benchmark::State& state) {
    BuildScreen();
    std::vector<DrawCommand> commands;
    std::vector<UiDrawBatch> batches;
    for (auto _ : state) {
        // Clearing keeps the capacity, so later iterations can fill the list without growing it
        // again.
        commands.clear();
        UI::BuildDrawCommands(commands, batches);
        benchmark::DoNotOptimize(commands.data());
    }
    Engine::Reset();
}
BENCHMARK(BM_BuildDrawCommands200Elements);

}  // namespace
}  // namespace dressup
