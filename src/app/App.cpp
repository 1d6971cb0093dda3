#include "app/App.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/DevTools.h"
#include "app/Registry.h"
#include "platform/Platform.h"
#include "platform/backend/Backend.h"
#include "platform/backend/headless/PlayScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace dressup {
namespace {

const char* kUsage =
    "usage: dressup [options]\n"
    "  (no options)        open the game window\n"
    "  --headless          run without a window, with a fixed step\n"
    "  --offscreen         like --headless, but draw with the software renderer (screenshots)\n"
    "  --script FILE       play script to run (headless/offscreen); exit 0 ok, 1 expectation failed, 2 bad script\n"
    "                      (a run without a window exits 3 when a scene could not load or nothing could be saved)\n"
    "  --frames N          stop after N frames (headless default without a script: 600)\n"
    "  --dt SECONDS        fixed frame time (default 1/60)\n"
    "  --scene NAME        start in this scene instead of the first\n"
    "  --screen WxH        screen size (default 1280x720)\n"
    "  --seed N            random seed\n"
    "  --data-dir DIR      the per-user data folder (preferences, saved outfits)\n"
    "  --assets DIR        the assets folder (default: found beside the program)\n"
    "  --log FILE          also write the log to FILE\n"
    "  --dev               developer tools on (screenshots, time scale keys)\n"
    "  --fullscreen        start in fullscreen (F11 toggles)\n"
    "  --help              this text\n";

struct Options {
    bool headless = false, offscreen = false, dev = false, fullscreen = false, help = false;
    std::string script, scene, dataDir, assets, logFile;
    int frames = -1;
    float dt = 1.0f / 60.0f;
    int width = 1280, height = 720;
    bool seedSet = false;
    unsigned seed = 0;
};

bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) { error = a + " needs a value"; return false; }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") o.headless = true;
        else if (a == "--offscreen") o.offscreen = true;
        else if (a == "--dev") o.dev = true;
        else if (a == "--fullscreen") o.fullscreen = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--log") { if (!value(o.logFile)) return false; }
        else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            if (*end || n < 0) { error = "--frames needs a whole number"; return false; }
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            if (*end || !(d > 0 && d <= 1)) { error = "--dt needs seconds between 0 and 1"; return false; }
            o.dt = static_cast<float>(d);
        } else if (a == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            const unsigned long n = std::strtoul(v.c_str(), &end, 10);
            if (*end) { error = "--seed needs a whole number"; return false; }
            o.seed = static_cast<unsigned>(n);
            o.seedSet = true;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char x = 0;
            if (std::sscanf(v.c_str(), "%d%c%d", &w, &x, &h) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
                w > 16384 || h > 16384) {
                error = "--screen needs WIDTHxHEIGHT, e.g. 1280x720";
                return false;
            }
            o.width = w;
            o.height = h;
        } else {
            error = "unknown option " + a;
            return false;
        }
    }
    return true;
}

// The assets folder: --assets, $DRESSUP_ASSETS, beside the program or one level up, else the
// source tree's (a developer build).
std::string FindAssets(const Options& o, const char* argv0) {
    namespace fs = std::filesystem;
    if (!o.assets.empty()) return o.assets;
    if (const char* env = std::getenv("DRESSUP_ASSETS"); env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets" / "scenes", ec)) return (dir / "assets").string();
        if (dir == dir.root_path()) break;
    }
#ifdef DRESSUP_ASSETS_DIR
    return DRESSUP_ASSETS_DIR;
#else
    return "assets";
#endif
}

}  // namespace

int RunApp(int argc, char** argv) {
    Options o;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "dressup: %s\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    const bool windowed = !o.headless && !o.offscreen;

    std::unique_ptr<std::ofstream> logFile;
    if (!o.logFile.empty()) {
        logFile = std::make_unique<std::ofstream>(o.logFile, std::ios::app);
        if (!*logFile) {
            std::fprintf(stderr, "dressup: cannot write the log file %s\n", o.logFile.c_str());
            return 2;
        }
        Log::AddSink([f = logFile.get()](const LogLine& l) {
            *f << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text
               << (l.context.empty() ? "" : "  @ " + l.context) << "\n";
            f->flush();
        });
    }

    PlayScript script;
    if (!o.script.empty()) {
        auto text = Files::ReadAllText(o.script);
        if (!text) {
            std::fprintf(stderr, "dressup: cannot read the script %s\n", o.script.c_str());
            return 2;
        }
        if (!script.Parse(*text, error)) {
            std::fprintf(stderr, "dressup: %s: %s\n", o.script.c_str(), error.c_str());
            return 2;
        }
    }

    Resources::SetAssetsFolder(FindAssets(o, argv[0]));
    if (!o.dataDir.empty()) DataFolder::SetOverride(o.dataDir);
    Prefs::Reset();
    Screen::SetSize(o.width, o.height);
    if (o.seedSet) Random::Seed(o.seed);

    std::unique_ptr<Backend> backend;
    if (!o.headless) {
        backend = CreateSdlBackend();
        BackendOptions bo;
        bo.width = o.width;
        bo.height = o.height;
        bo.offscreen = o.offscreen;
        bo.fullscreen = o.fullscreen;
        if (!backend) {
            std::fprintf(stderr, "dressup: this build has no window back end; run with --headless\n");
            return 2;
        }
        if (!backend->Init(bo)) return 2;
    }

    RegisterPlatformTypes();
    RegisterGameTypes();
    InstallPlatform();
    if (backend) backend->Install();
    InstallGame(o.dev);
    script.screenshot = [&](const std::string& path) { return backend && backend->Screenshot(path); };
    DevTools::screenshot = script.screenshot;

    SceneManager::ReadBuildList();
    std::string first = o.scene;
    if (first.empty()) first = SceneManager::buildList().empty() ? std::string() : SceneManager::buildList().front();
    if (first.empty() || !SceneManager::HasScene(first)) {
        std::fprintf(stderr, "dressup: no scene \"%s\" in %s/scenes\n", first.c_str(),
                     Resources::AssetsFolder().c_str());
        return 2;
    }
    if (!SceneManager::StartFirstScene(first)) {  // the log says why
        std::fprintf(stderr, "dressup: the scene \"%s\" could not be loaded\n", first.c_str());
        if (backend) backend->Shutdown();
        return 3;
    }

    Engine& engine = Engine::Get();
    const bool scripted = !o.script.empty();
    int frameLimit = o.frames;
    if (!windowed && !scripted && frameLimit < 0) frameLimit = 600;
    int frames = 0;
    double last = backend ? backend->NowSeconds() : 0;
    while (!engine.quitRequested()) {
        if (frameLimit >= 0 && frames >= frameLimit) break;
        if (backend && !backend->PumpEvents()) break;
        if (scripted && !script.BeforeFrame()) break;
        float dt = o.dt;
        if (windowed && !scripted) {  // scripted runs keep the fixed step, window or not
            const double now = backend->NowSeconds();
            dt = static_cast<float>(std::min(0.1, std::max(0.0, now - last)));
            last = now;
        }
        engine.Step(dt);
        ++frames;
    }
    engine.Quit();
    const bool saved = Prefs::Save();
    if (!saved) Log::Error("The preferences were not saved to " + Prefs::FilePath());
    DevTools::screenshot = nullptr;
    if (backend) backend->Shutdown();
    int result = script.result();
    if (result == 0 && !windowed && (!saved || SceneManager::failedLoads() > 0)) result = 3;
    return result;
}

}  // namespace dressup
