// Sound: decoding the music before a scene (one pass, or segments side by side) and mixing one
// device buffer of 32 voices and the streamed music, as the audio callback does.
#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/VorbisStream.h"
#include "platform/backend/sdl/SdlMixer.h"
#include "platform/data/Files.h"
#include "platform/data/SoundFile.h"

namespace dressup {
namespace {

// Read from disk on the first call and kept, so both benchmarks share one copy and the file access
// stays out of their timed loops. A failed read gives an empty vector, which callers must check
// for.
const std::vector<std::uint8_t>& Music() {
    static const std::vector<std::uint8_t> bytes =
        Files::ReadAllBytes(std::string(DRESSUP_ASSETS_DIR) + "/Resources/Sounds/NonLanguage/music_Fantasyland.ogg")
            .value_or(std::vector<std::uint8_t>{});
    return bytes;
}

// Arg: segments (1: DecodeSound's single pass).
void MusicDecode(benchmark::State& state) {
    const auto segments = static_cast<int>(state.range(0));
    const std::vector<std::uint8_t>& file = Music();
    if (file.empty()) {
        state.SkipWithError("no music file");
        return;
    }
    for (auto _ : state) {
        // Declared inside the loop so that every iteration starts without storage and pays for its
        // own allocation, whichever way it decodes.
        std::vector<std::int16_t> samples;
        if (segments == 1) {
            samples = DecodeSound(file).samples;
        } else {
            std::string error;
            DecodeVorbisInSegments(file, segments,
                                   [](std::size_t count, const std::function<void(std::size_t)>& job) {
                                       // Runs job 0 on the calling thread and the others on a
                                       // thread each, so a count of 4 starts three threads. All
                                       // are joined before returning, because the decoder may use
                                       // the segments' results as soon as this call ends.
                                       std::vector<std::thread> others;
                                       for (std::size_t i = 1; i < count; ++i) others.emplace_back(job, i);
                                       job(0);
                                       for (std::thread& t : others) t.join();
                                   },
                                   samples, error);
        }
        benchmark::DoNotOptimize(samples.data());
    }
}
// Real time is needed here: CPU time would by default cover only the benchmark's own thread and
// miss the segments decoded on the others.
BENCHMARK(MusicDecode)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void MixBuffer32VoicesAndMusic(benchmark::State& state) {
    auto mixer = sdl::SdlMixer::OpenWithoutDevice(44100, 2);
    const std::vector<std::int16_t> clip(44100, 1000);  // 1 s mono at another rate: resampled once
    mixer->Load(1, "clip", clip.data(), clip.size(), 1, 22050);
    // Looped, so the voices do not run out however many buffers the benchmark asks for.
    for (int i = 0; i < sdl::SdlMixer::kChannels; ++i) mixer->Play(1, 0.5f, true);
    const std::vector<std::uint8_t>& file = Music();
    // Without the music file the benchmark still runs and measures the clip voices alone.
    if (!file.empty() && mixer->LoadStream(2, "music", file.data(), file.size())) mixer->Play(2, 1, true);
    std::vector<std::int16_t> out(1024 * 2);
    for (auto _ : state) {
        // The stream is fed with the timer paused, one buffer's worth (1024 frames) for each Mix,
        // so the time reported is that of Mix alone.
        state.PauseTiming();
        mixer->FeedMusic(1024);
        state.ResumeTiming();
        mixer->Mix(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(MixBuffer32VoicesAndMusic)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace dressup

BENCHMARK_MAIN();
