// The game's figures, each measured in a fresh process of this program (so start-up and peak
// memory are a real run's), printed as one table:
//   start-up          process start to the first drawn frame of "Map" (offscreen 1280x720)
//   scene load        the play press on the map to the first drawn frame of "Game_Character1",
//                     and the menu press there to the first drawn frame of "Map" again
//   drag frame        one frame of "Game_Character1" while an item is dragged: logic only
//                     (headless), and logic plus drawing 1280x720 (default threads, one thread)
//   peak memory       a run visiting the map and both game scenes, drawn (maximum resident set)
// Usage: bench_game [--assets DIR] [--repeat N]
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/backend/sdl/FramePainter.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderModel.h"
#include "platform/scene/SceneManager.h"

extern char** environ;

using namespace dressup;
namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t NowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

std::string g_assets = DRESSUP_BENCH_ASSETS;

fs::path Scratch(const std::string& what) {
    fs::path p = fs::temp_directory_path() / ("dressup_bench_" + std::to_string(getpid()) + "_" + what);
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

void WriteFile(const fs::path& p, const std::string& text) { std::ofstream(p) << text; }

// A session of the game with these options; null when it did not start.
std::unique_ptr<AppSession> Start(std::vector<std::string> args) {
    args.insert(args.begin(), {"dressup", "--assets", g_assets});
    static std::vector<std::string> keep;
    keep = args;
    std::vector<char*> argv;
    for (std::string& a : keep) argv.push_back(a.data());
    argv.push_back(nullptr);
    int code = 0;
    auto s = StartApp(static_cast<int>(keep.size()), argv.data(), code);
    if (!s) std::fprintf(stderr, "bench: the game did not start (%d)\n", code);
    return s;
}

std::string ActiveScene() { return Engine::Get().activeScene().name; }

// --- the measurements, run in a child process each --------------------------------------------

int ChildStartup(std::int64_t spawnedAt) {
    const fs::path data = Scratch("startup");
    auto s = Start({"--offscreen", "--scene", "Map", "--data-dir", data.string(), "--frames", "5"});
    if (!s || !StepApp(*s) || ActiveScene() != "Map") return 1;
    std::printf("%.3f\n", static_cast<double>(NowNs() - spawnedAt) / 1e6);
    std::fflush(stdout);
    fs::remove_all(data);
    _exit(0);
}

// The play press on the map to the first drawn frame of Game_Character1, or (`back`) the menu
// press there to the first drawn frame of the map again: the scene is switched at the end of a
// frame and drawn on the next, so the clock stops after that one.
int ChildLoad(bool back) {
    const fs::path data = Scratch("load");
    WriteFile(data / "load.script", back ? "wait 10\nclick Play_Character1\nwait 120\nclick ButtonMenu\nwait 600\nquit\n"
                                         : "wait 10\nclick Play_Character1\nwait 600\nquit\n");
    auto s = Start({"--offscreen", "--scene", "Map", "--data-dir", data.string(), "--script",
                    (data / "load.script").string()});
    if (!s) return 1;
    // A button acts on the release, the frame after the press (frame 11 for the first click).
    const int releaseFrame = back ? 133 : 11;
    const char* from = back ? "Game_Character1" : "Map";
    const char* target = back ? "Map" : "Game_Character1";
    std::int64_t pressedAt = 0;
    bool switched = false;
    for (int frame = 0;; ++frame) {
        const std::int64_t t0 = NowNs();
        if (frame == releaseFrame) {
            if (ActiveScene() != from) {
                std::fprintf(stderr, "bench: %s is not on at the press\n", from);
                return 1;
            }
            pressedAt = t0;
        }
        if (!StepApp(*s)) break;
        if (switched) {
            std::printf("%.3f\n", static_cast<double>(NowNs() - pressedAt) / 1e6);
            std::fflush(stdout);
            fs::remove_all(data);
            _exit(0);
        }
        switched = pressedAt && ActiveScene() == target;
    }
    std::fprintf(stderr, "bench: %s never opened from %s\n", target, from);
    return 1;
}

// threads < 0: logic only; otherwise drawn with that many painter threads (0: the default).
int ChildDrag(int threads) {
    const fs::path data = Scratch("drag");
    WriteFile(data / "drag.script", "wait 30\nclick Button_Hair\nwait 40\npress Hair_2\ndrag Slot_Hair 1200\nrelease\nwait 5\nquit\n");
    auto s = Start({"--headless", "--screen", "1280x720", "--scene", "Game_Character1", "--data-dir", data.string(),
                    "--script", (data / "drag.script").string()});
    if (!s) return 1;
    std::unique_ptr<sdl::FramePainter> painter;
    if (threads >= 0) {
        painter = std::make_unique<sdl::FramePainter>(threads);
        painter->SetFontPath(g_assets + "/fonts/Andika-Bold.ttf");
    }
    std::vector<double> us;
    for (int frame = 0;; ++frame) {
        const std::int64_t t0 = NowNs();
        if (!StepApp(*s)) break;
        if (painter) painter->Paint(RenderModel::CurrentDrawList(), 1280, 720);
        // The middle of the drag: the press and the first frames of the swipe are behind.
        if (frame >= 72 + 200 && frame < 72 + 1100) us.push_back(static_cast<double>(NowNs() - t0) / 1e3);
    }
    if (us.size() < 500) {
        std::fprintf(stderr, "bench: the drag run ended early\n");
        return 1;
    }
    std::printf("%.3f %d\n", Median(us), painter ? painter->threads() : 0);
    std::fflush(stdout);
    fs::remove_all(data);
    _exit(0);
}

int ChildTour() {
    const fs::path data = Scratch("tour");
    // The scenes are changed as the menu and play buttons change them, each shown for 300 drawn
    // frames, so the figure does not hang on the buttons' own behaviour.
    auto s = Start({"--offscreen", "--scene", "Map", "--data-dir", data.string(), "--frames", "100000"});
    if (!s) return 1;
    const char* tour[] = {"Map", "Game_Character1", "Map", "Game_Character2", "Map"};
    std::string path;
    for (const char* scene : tour) {
        if (ActiveScene() != scene) SceneManager::LoadScene(scene);
        for (int i = 0; i < 300; ++i)
            if (!StepApp(*s)) return 1;
        path += (path.empty() ? "" : ">") + ActiveScene();
    }
    std::printf("%s\n", path.c_str());
    std::fflush(stdout);
    fs::remove_all(data);
    _exit(0);
}

// --- the driver ---------------------------------------------------------------------------------

struct ChildResult {
    std::string out;
    long maxRssKb = 0;
    bool ok = false;
};

ChildResult RunChild(const std::vector<std::string>& args, bool stampStart = false) {
    ChildResult r;
    int pipeFd[2];
    if (pipe(pipeFd) != 0) return r;
    std::vector<std::string> full = {"/proc/self/exe", "--assets", g_assets, "--child"};
    full.insert(full.end(), args.begin(), args.end());
    if (stampStart) full.push_back("");
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_adddup2(&fa, pipeFd[1], 1);
    posix_spawn_file_actions_addclose(&fa, pipeFd[0]);
    pid_t pid = 0;
    std::vector<char*> argv;
    if (stampStart) full.back() = std::to_string(NowNs());
    for (std::string& a : full) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int err = posix_spawn(&pid, "/proc/self/exe", &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    close(pipeFd[1]);
    if (err != 0) {
        close(pipeFd[0]);
        return r;
    }
    char buf[512];
    for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) > 0;) r.out.append(buf, static_cast<std::size_t>(n));
    close(pipeFd[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    r.maxRssKb = ru.ru_maxrss;
    r.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0 && !r.out.empty();
    return r;
}

struct Row {
    std::string figure, value, aim, limit;
};

std::string Ms(double v) {
    char b[32];
    std::snprintf(b, sizeof b, v < 0 ? "failed" : "%.2f ms", v);
    return b;
}

int Driver(int repeat) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    std::vector<Row> rows;
    std::vector<double> v;
    for (int i = 0; i < repeat; ++i)
        if (ChildResult r = RunChild({"startup"}, true); r.ok) v.push_back(std::atof(r.out.c_str()));
    rows.push_back({"start-up to the first drawn frame of Map", Ms(v.empty() ? -1 : Median(v)), "< 120 ms",
                    "decoding the PNGs drawn in the first frame (inflate and unfiltering, about half)"});
    v.clear();
    for (int i = 0; i < repeat; ++i)
        if (ChildResult r = RunChild({"load"}); r.ok) v.push_back(std::atof(r.out.c_str()));
    rows.push_back({"Game_Character1: play press to its first drawn frame", Ms(v.empty() ? -1 : Median(v)), "< 150 ms",
                    "reading and building the scene (~1,000 objects), decoding its pictures, the loader's frames"});
    v.clear();
    for (int i = 0; i < repeat; ++i)
        if (ChildResult r = RunChild({"back"}); r.ok) v.push_back(std::atof(r.out.c_str()));
    rows.push_back({"Map again: menu press in Game_Character1 to its first drawn frame", Ms(v.empty() ? -1 : Median(v)),
                    "< 150 ms", "building the map (its pictures are still converted: the scene left is kept)"});
    const struct {
        int threads;
        const char* name;
        const char* aim;
        const char* limit;
    } drags[] = {
        {-1, "drag frame, logic only (headless)", "< 0.1 ms", "the frame's component updates, UI ray casts, scroll views"},
        {0, "drag frame, drawn 1280x720, default threads", "< 2 ms", "filling 1280x720 (background, panels), text"},
        {1, "drag frame, drawn 1280x720, one thread", "< 6 ms", "filling 1280x720 on one core"},
    };
    for (const auto& d : drags) {
        std::string value = "failed", name = d.name;
        if (ChildResult r = RunChild({"drag", std::to_string(d.threads)}); r.ok) {
            double us = 0;
            int threads = 0;
            std::sscanf(r.out.c_str(), "%lf %d", &us, &threads);
            value = Ms(us / 1000.0);
            if (d.threads == 0) name += " (" + std::to_string(threads) + ")";
        }
        rows.push_back({name, value, d.aim, d.limit});
    }
    {
        ChildResult r = RunChild({"tour"});
        std::string value = r.ok ? std::to_string(r.maxRssKb / 1024) + " MB" : "failed";
        std::string out = r.out;
        while (!out.empty() && out.back() == '\n') out.pop_back();
        rows.push_back({"peak memory, map and both game scenes (" + out + ")", value, "< 100 MB",
                        "the converted pictures of the scene on and the one left, the libraries, the frame"});
    }
    std::size_t w0 = 6, w1 = 5, w2 = 3;
    for (const Row& r : rows) w0 = std::max(w0, r.figure.size()), w1 = std::max(w1, r.value.size()), w2 = std::max(w2, r.aim.size());
    std::printf("%-*s  %-*s  %-*s  %s\n", int(w0), "figure", int(w1), "value", int(w2), "aim", "what limits it");
    for (const Row& r : rows)
        std::printf("%-*s  %-*s  %-*s  %s\n", int(w0), r.figure.c_str(), int(w1), r.value.c_str(), int(w2),
                    r.aim.c_str(), r.limit.c_str());
    bool ok = true;
    for (const Row& r : rows) ok = ok && r.value != "failed";
    return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    int repeat = 7;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--assets" && i + 1 < argc) g_assets = argv[++i];
        else if (a == "--repeat" && i + 1 < argc) repeat = std::max(1, std::atoi(argv[++i]));
        else if (a == "--child" && i + 1 < argc) {
            const std::string what = argv[++i];
            // The children's own log stays out of the table.
            if (!freopen("/dev/null", "w", stderr)) return 1;
            if (what == "startup" && i + 1 < argc) return ChildStartup(std::atoll(argv[i + 1]));
            if (what == "load") return ChildLoad(false);
            if (what == "back") return ChildLoad(true);
            if (what == "drag" && i + 1 < argc) return ChildDrag(std::atoi(argv[i + 1]));
            if (what == "tour") return ChildTour();
            return 2;
        } else {
            std::fprintf(stderr, "usage: bench_game [--assets DIR] [--repeat N]\n");
            return 2;
        }
    }
    return Driver(repeat);
}
