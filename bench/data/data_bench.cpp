// Loader costs on hostile sizes: a preference store of 200,000 keys and a component with
// 9,999 unknown members (both were quadratic once).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneData.h"

using namespace dressup;

namespace {

// Times two loads of oversized input, each repeated by the benchmark loop over text built once
// beforehand. The preferences case goes through a real file in a temporary data folder, while the
// scene case parses a string in memory and clears what it created outside the timed part. Both
// silence the log's echo to stderr first.
struct Plain : Component {
    int count = 0;
    template <class V> void Fields(V& v) { v("count", count); }
};

void BM_PrefsLoad200000Keys(benchmark::State& state) {
    Log::SetEchoToStderr(false);
    const auto folder = std::filesystem::temp_directory_path() / "dressup-bench-prefs";
    std::filesystem::create_directories(folder);
    DataFolder::SetOverride(folder.string());
    std::string text = R"({"ints": {)";
    // Only the first key goes without a leading comma, so the text runs "flag0": 1, "flag1": 1 and
    // so on, up to flag199999.
    for (int i = 0; i < 200000; ++i) text += (i ? ", \"flag" : "\"flag") + std::to_string(i) + "\": 1";
    text += "}}";
    Files::WriteAllText((folder / "prefs.json").string(), text);
    for (auto _ : state) {
        Prefs::Load(folder.string());
        benchmark::DoNotOptimize(Prefs::GetInt("flag5"));
    }
    Engine::Reset();
    DataFolder::ClearOverride();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsLoad200000Keys)->Unit(benchmark::kMillisecond);

void BM_SceneComponentWith9999UnknownMembers(benchmark::State& state) {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    ComponentRegistry::Register<Plain>("Plain");
    std::string text = R"({"objects": [{"name": "A", "components": [{"type": "Plain")";
    // Plain's Fields names only "count", so each of k0 to k9996 is a member the component does not
    // know.
    for (int i = 0; i < 9997; ++i) text += ", \"k" + std::to_string(i) + "\": 1";
    text += "}]}]}";
    for (auto _ : state) {
        LoadSceneText(text, "Keys");
        // Without this untimed cleanup, objects and log entries would pile up from one load to the
        // next.
        state.PauseTiming();
        Engine::Reset();
        Log::ClearHistory();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SceneComponentWith9999UnknownMembers)->Unit(benchmark::kMillisecond);

}  // namespace
