// dressup_workload: the shared dress-up workload as a game on this engine.
//
//   dressup_workload --logic            headless back end: no pixels, silent audio clock
//   dressup_workload --drawn            SDL back end offscreen: software drawing at 1280x720, mixer
//   options: --screenshot FILE (last drawn frame), --frames N (default 1200), --assets DIR,
//            --threads N (drawing threads; default: the CPUs this process may use, at most 8),
//            --deferred (start-up decodes only what frame 0 shows; see below)
//
// Start-up does what every implementation does: every picture and sound is decoded before
// frame 0 and the music plays from its decoded samples. --deferred is the game's own way, kept
// as a second figure: the pictures frame 0 does not show decode on a worker while the frames
// run, and the music streams from its file.
//
// Prints one JSON line: startup_ms (from START_NS, set by `stamp`, to the end of frame 0),
// frame_ms_mean, frame_ms_p99 (per-frame time of one loop step: input, logic, drawing),
// total_s (exec to the last frame's end), frames, hits and checksum (which must match the other
// implementations).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Preload.h"
#include "WorkloadComponents.h"
#include "platform/audio/Audio.h"
#include "platform/backend/loop/FrameLoop.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SoftRaster.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

using namespace dressup;

const char* kUsage =
    "usage: dressup_workload --logic|--drawn [--screenshot FILE] [--frames N] [--assets DIR] [--threads N]\n"
    "                        [--deferred] [--trace]\n"
    "  --threads N  drawing threads (default: the CPUs this process may use, at most 8)\n"
    "  --deferred   decode only what frame 0 shows before it; the rest while the frames run\n"
    "  --trace      print the start-up phases (ms since exec) on stderr\n";

std::int64_t WallNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

double MonotonicMs() {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();
}

// Resident and peak resident memory of this process (0 where /proc is not there).
void ReadMemoryKb(long& rssKb, long& peakKb) {
    rssKb = peakKb = 0;
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return;
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, "VmRSS:", 6) == 0) rssKb = std::strtol(line + 6, nullptr, 10);
        else if (std::strncmp(line, "VmHWM:", 6) == 0) peakKb = std::strtol(line + 6, nullptr, 10);
    }
    std::fclose(f);
}

struct Options {
    bool drawn = false, modeSet = false;
    std::string screenshot, assets;
    int frames = 1200;
    int threads = 0;        // 0: the default
    bool deferred = false;  // see the file's comment
    bool trace = false;     // start-up phases on stderr
};

bool ParseCount(const char* text, long lo, long hi, int& out) {
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end || n < lo || n > hi) return false;
    out = static_cast<int>(n);
    return true;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--logic" || a == "--drawn") {
            o.drawn = a == "--drawn";
            o.modeSet = true;
        } else if (a == "--trace") {
            o.trace = true;
        } else if (a == "--deferred") {
            o.deferred = true;
        } else if (a == "--threads" && hasValue) {
            if (!ParseCount(argv[++i], 1, 64, o.threads)) return false;
        } else if (a == "--screenshot" && hasValue) {
            o.screenshot = argv[++i];
        } else if (a == "--assets" && hasValue) {
            o.assets = argv[++i];
        } else if (a == "--frames" && hasValue) {
            if (!ParseCount(argv[++i], 1, 1000000, o.frames)) return false;
        } else {
            return false;
        }
    }
    return o.modeSet;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    // Start-up counts from exec when `stamp` launched us; otherwise from here (said on stderr).
    std::int64_t startNs = 0;
    if (const char* s = std::getenv("START_NS"); s && *s) startNs = std::strtoll(s, nullptr, 10);
    if (startNs <= 0) {
        std::fputs("dressup_workload: START_NS not set (run through stamp); timing from main()\n", stderr);
        startNs = WallNs();
    }
    auto phase = [&](const char* what) {
        if (!o.trace) return;
        long rssKb = 0, peakKb = 0;
        ReadMemoryKb(rssKb, peakKb);
        std::fprintf(stderr, "%8.2f ms  rss %6.1f MB  peak %6.1f MB  %s\n",
                     static_cast<double>(WallNs() - startNs) / 1e6, static_cast<double>(rssKb) / 1024.0,
                     static_cast<double>(peakKb) / 1024.0, what);
    };
    phase("main");

    LoopOptions lo;
    lo.mode = o.drawn ? LoopOptions::Mode::Offscreen : LoopOptions::Mode::Headless;
    lo.backend.width = 1280;
    lo.backend.height = 720;
    lo.backend.vsync = false;
    lo.backend.drawThreads = o.threads;
    lo.assets = o.assets.empty() ? std::string(DRESSUP_WORKLOAD_ASSETS) : o.assets;
    lo.firstScene = "Workload";
    lo.registerTypes = workload::RegisterWorkloadTypes;
    lo.phase = phase;
    lo.frameLimit = o.frames;
    FrameLoop loop;
    std::string error;
    if (!loop.Start(std::move(lo), error)) {
        std::fprintf(stderr, "dressup_workload: %s\n", error.empty() ? "the back end could not start" : error.c_str());
        return 2;
    }
    workload::WorkloadDirector* director = FindObjectOfType<workload::WorkloadDirector>();
    if (!director) {
        std::fputs("dressup_workload: the scene has no WorkloadDirector\n", stderr);
        return 2;
    }
    AudioSource* music = nullptr;
    if (SceneObject* m = Engine::Get().FindObject("Music")) music = m->GetComponent<AudioSource>();
    if (!music || !music->clip) std::fputs("dressup_workload: the scene has no music; it runs without\n", stderr);
    auto* sdl = dynamic_cast<SdlBackend*>(loop.backend());
    if (o.trace && sdl) std::fprintf(stderr, "drawing threads: %d\n", sdl->painter().threads());
    const std::vector<const Texture*> shown = workload::ShownTextures();
    const std::vector<const Texture*> later = workload::LaterTextures(shown);
    if (o.deferred) {
        // Frame 0 needs only what it shows; the other backgrounds decode while the frames run.
        if (sdl) sdl->PrepareTextures(shown, later);
        phase("pixels decoded");
    } else {
        // Everything before frame 0: the music decodes beside the pictures when there is a
        // second thread to do it on, in segments side by side so that it is done before them.
        // (Headless runs are silent: no samples to decode.)
        const AudioClip* clip = music && sdl ? music->clip : nullptr;
        const int painters = sdl ? sdl->painter().threads() : 1;
        const bool aside = clip && painters > 1;
        std::thread decodeMusic;
        if (aside) {
            // One segment per CPU: the pictures are done first (largest first), and the music's
            // segments then have every CPU to themselves.
            const int segments = std::clamp(sdl::SoftRaster::UsableCpus(), 2, 8);
            decodeMusic = std::thread([clip, segments] {
                clip->DecodeInSegments(segments, [](std::size_t count, const std::function<void(std::size_t)>& job) {
                    std::vector<std::thread> others;
                    for (std::size_t i = 1; i < count; ++i) others.emplace_back(job, i);
                    job(0);
                    for (std::thread& t : others) t.join();
                });
            });
        }
        if (sdl) {
            std::vector<const Texture*> all = shown;
            all.insert(all.end(), later.begin(), later.end());
            sdl->PrepareTextures(all);
            phase("pixels decoded");
        }
        if (decodeMusic.joinable()) decodeMusic.join();
        else if (clip) clip->Samples();
        phase("music decoded");
    }
    if (music) music->Play();

    std::vector<double> frameMs(static_cast<std::size_t>(o.frames));
    std::int64_t startupNs = 0;
    for (int f = 0; f < o.frames; ++f) {
        const double t0 = MonotonicMs();
        if (!loop.Step()) {
            std::fprintf(stderr, "dressup_workload: the run ended after %d frames\n", f);
            return 2;
        }
        frameMs[static_cast<std::size_t>(f)] = MonotonicMs() - t0;
        if (f == 0) {
            startupNs = WallNs() - startNs;
            phase("frame 0 done");
        }
    }
    const std::int64_t totalNs = WallNs() - startNs;
    phase("last frame done");

    if (!o.screenshot.empty() && !loop.Screenshot(o.screenshot)) {
        std::fprintf(stderr, "dressup_workload: no screenshot written to %s%s\n", o.screenshot.c_str(),
                     o.drawn ? "" : " (only --drawn draws pixels)");
    }

    double sum = 0;
    for (double ms : frameMs) sum += ms;
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t p99 = static_cast<std::size_t>(std::ceil(0.99 * static_cast<double>(sorted.size()))) - 1;
    std::printf(
        "{\"startup_ms\": %.3f, \"frame_ms_mean\": %.4f, \"frame_ms_p99\": %.4f, \"total_s\": %.3f, "
        "\"frames\": %d, \"hits\": %lld, \"checksum\": %.1f}\n",
        static_cast<double>(startupNs) / 1e6, sum / static_cast<double>(sorted.size()), sorted[p99],
        static_cast<double>(totalNs) / 1e9, director->frames(), static_cast<long long>(director->hits()),
        director->Checksum());
    std::fflush(stdout);

    loop.Finish();
    return 0;
}
