// Saved data: writing then reading a 20-item outfit file, as a placement and the map do
// (aim: under 1 ms for the pair).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>
#include <string>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"

using namespace dressup;

namespace {

// Times a save of an outfit followed by a load from the same path, so each pass reads back what it
// has just written. The outfit is built once before the timed loop, with as many clothes as the
// benchmark argument asks for.
void BM_SaveThenLoadOutfit(benchmark::State& state) {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    std::random_device rd;
    const auto dir = std::filesystem::temp_directory_path() / ("dressup-bench-" + std::to_string(rd()));
    const std::string path = (dir / "Characters" / "Character1").string();
    CharacterSavedParams outfit;
    for (int i = 0; i < static_cast<int>(state.range(0)); ++i) outfit.list_Clothes.push_back({"BodyDress_" + std::to_string(i)});
    std::size_t loaded = 0;
    for (auto _ : state) {
        JsonData::Save(path, outfit);
        loaded += JsonData::LoadFile<CharacterSavedParams>(path).list_Clothes.size();
        Log::ClearHistory();
    }
    // Guards the figure: with 20 items and 1,000 iterations the sum must be 20,000, so a load that
    // comes back short is reported as an error.
    if (loaded != static_cast<std::size_t>(state.iterations() * state.range(0))) state.SkipWithError("outfit not read back");
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
}
BENCHMARK(BM_SaveThenLoadOutfit)->Arg(20)->Unit(benchmark::kMicrosecond);

}  // namespace
