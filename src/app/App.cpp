/*
 * Turns the command line into one run of the game and the run's end into an exit code. RunApp
 * drives the stages in a fixed order: StartApp parses the options, opens the log, reads the script
 * and starts the frame loop, StepApp advances it until it answers false, and FinishApp shuts down
 * and picks the result. The session's state carries options, script, log file and loop between
 * these stages. The script and the loop call each other through hooks, so both have to stay at one
 * address for the whole run. A null session from StartApp means there is nothing to step, whether
 * by request or by failure, and the exit code tells which.
 */
#include "app/App.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "app/DevTools.h"
#include "app/Registry.h"
#include "app/Validate.h"
#include "character/JsonData.h"
#include "platform/Platform.h"
#include "platform/backend/loop/FrameLoop.h"
#include "platform/backend/headless/PlayScript.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneManager.h"

namespace dressup {
namespace {

// Goes to stderr after a bad option and to stdout for --help. ParseOptions does not read it, so a
// new option or default has to be entered in both places.
const char* kUsage =
    "usage: dressup [options]\n"
    "  (no options)        open the game window\n"
    "  --headless          run without a window, with a fixed step\n"
    "  --offscreen         like --headless, but draw with the software renderer (screenshots)\n"
    "  --script FILE       play script to run (headless/offscreen); exit 0 ok, 1 expectation failed, 2 bad script\n"
    "                      (without a window: 2 when the first scene cannot load, 3 when a later one failed\n"
    "                      or a save of the preferences, an outfit or a colouring failed)\n"
    "  --frames N          stop after N frames (headless default without a script: 600)\n"
    "  --dt SECONDS        fixed frame time (default 1/60)\n"
    "  --scene NAME        start in this scene instead of the first\n"
    "  --screen WxH        screen size (default 1280x720)\n"
    "  --seed N            random seed (default: a fresh one each run; --dev prints it)\n"
    "  --data-dir DIR      the per-user data folder (preferences, saved outfits)\n"
    "  --assets DIR        the assets folder (default: found beside the program)\n"
    "  --log FILE          also write the log to FILE\n"
    "  --dev               developer tools on (screenshots, time scale keys)\n"
    "  --fullscreen        start in fullscreen (F11 toggles)\n"
    "  --validate          check every scene and template, and the resources the game names; exit 1 on a problem\n"
    "  --help              this text\n";

struct Options {
    bool headless = false, offscreen = false, dev = false, fullscreen = false, help = false, validate = false;
    std::string script, scene, dataDir, assets, logFile;
    // Stays -1 when --frames was not given, which lets StartApp tell a missing limit from a limit
    // of 0.
    int frames = -1;
    float dt = 1.0f / 60.0f;
    int width = 1280, height = 720;
    // Keeps --seed 0 apart from no --seed at all, since seed is 0 in both cases.
    bool seedSet = false;
    unsigned seed = 0;
};

// Fills o from left to right, so a repeated option keeps its last value. On the first bad argument
// it returns false with the reason in error, and o is left partly filled. --help does not stop the
// parsing: "--help --bogus" is still refused as an unknown option.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // Takes the argument after the current one. It holds i by reference, so the step forward
        // here also keeps the outer loop from reading the value as an option. The value is taken
        // as it stands, even when it begins with dashes.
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
        else if (a == "--validate") o.validate = true;
        else if (a == "--script") { if (!value(o.script)) return false; }
        else if (a == "--scene") { if (!value(o.scene)) return false; }
        else if (a == "--data-dir") { if (!value(o.dataDir)) return false; }
        else if (a == "--assets") { if (!value(o.assets)) return false; }
        else if (a == "--log") { if (!value(o.logFile)) return false; }
        else if (a == "--frames") {
            if (!value(v)) return false;
            char* end = nullptr;
            const long n = std::strtol(v.c_str(), &end, 10);
            // strtol leaves end at the first character it could not use, so "60x" stops at the x
            // and is refused, while "60" ends on the closing NUL.
            if (*end || n < 0) { error = "--frames needs a whole number"; return false; }
            o.frames = static_cast<int>(n);
        } else if (a == "--dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            const double d = std::strtod(v.c_str(), &end);
            // Written as a negated range so that NaN is refused too: each comparison with NaN is
            // false, and "d <= 0 || d > 1" would let it pass.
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
            // The separator is read as a character and checked afterwards: "1280x720" gives 1280,
            // x and 720, while "1280,720" also fills three fields but fails on the comma. The
            // limits keep each side between 16 and 16384.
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
    // A variable that is set but empty counts as not set, and the search goes on.
    if (const char* env = std::getenv("DRESSUP_ASSETS"); env && *env) return env;
    // The calls given ec report a failure through it instead of throwing, so a folder that cannot
    // be examined simply does not match.
    std::error_code ec;
    fs::path exe = fs::canonical("/proc/self/exe", ec);
    if (ec) exe = fs::absolute(argv0, ec);
    // Climbs from the program's folder towards the root, and the nearest match wins: for
    // /opt/game/bin/dressup it tries /opt/game/bin/assets/scenes, then /opt/game/assets/scenes,
    // /opt/assets/scenes and /assets/scenes. Asking for the scenes folder inside passes over an
    // unrelated folder named assets.
    for (fs::path dir = exe.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (fs::is_directory(dir / "assets" / "scenes", ec)) return (dir / "assets").string();
        // The parent of the root is the root itself, so without this break the loop would not end.
        if (dir == dir.root_path()) break;
    }
#ifdef DRESSUP_ASSETS_DIR
    return DRESSUP_ASSETS_DIR;
#else
    return "assets";
#endif
}

// A seed of its own for every run, so the music, drifts and shuffles differ from run to run: the
// platform's entropy, mixed with the clock for a source that repeats (or fails).
unsigned FreshSeed() {
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
                     static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    // Folds the high half into the low one before the cast drops it: 0x0000000100000002 becomes 1
    // ^ 2 = 3.
    unsigned seed = static_cast<unsigned>(now ^ (now >> 32));
    try {
        // Opening or reading the source may throw. The seed then keeps its clock value, which is
        // why the clock goes in first.
        std::random_device entropy;
        seed ^= entropy();
    } catch (const std::exception&) {
    }
    return seed;
}

}  // namespace

// Members are destroyed in reverse order, so the loop goes before the script and log file declared
// above it. Keep the loop below the script, because its beforeFrame hook holds a reference to it.
struct AppSession::State {
    Options options;
    PlayScript script;
    std::unique_ptr<std::ofstream> logFile;
    // 0 means that no sink was added, and the destructor then has none to remove.
    int logSink = 0;
    FrameLoop loop;
    // Outfit and colouring saves that had failed before this run began.
    int failedSavesBefore = JsonData::FailedSaves();
};

AppSession::AppSession(std::unique_ptr<State> state) : state_(std::move(state)) {}

// Also runs when StartApp gives up after making the session, so those early returns need not
// remove the sink themselves.
AppSession::~AppSession() {
    // The sink writes into the file and the screenshot hook into the loop: both go first.
    if (state_ && state_->logSink) Log::RemoveSink(state_->logSink);
    // This hook is global and holds a reference to this session's loop, so it would dangle once
    // the state is gone.
    DevTools::screenshot = nullptr;
}

// Returns a started session, or null with exitCode set: 0 after --help or a clean --validate, 1
// when validation finds problems, 2 when the options, log file, script or loop start fail.
std::unique_ptr<AppSession> StartApp(int argc, char** argv, int& exitCode) {
    exitCode = 0;
    auto state = std::make_unique<AppSession::State>();
    Options& o = state->options;
    std::string error;
    if (!ParseOptions(argc, argv, o, error)) {
        std::fprintf(stderr, "dressup: %s\n%s", error.c_str(), kUsage);
        exitCode = 2;
        return nullptr;
    }
    if (o.help) {
        std::fputs(kUsage, stdout);
        return nullptr;
    }
    const bool windowed = !o.headless && !o.offscreen;
    // Only the pointer moves. The State stays where it is on the heap, so o still refers to its
    // options below.
    auto session = std::make_unique<AppSession>(std::move(state));
    AppSession::State& s = session->state();

    if (!o.logFile.empty()) {
        s.logFile = std::make_unique<std::ofstream>(o.logFile, std::ios::app);
        if (!*s.logFile) {
            std::fprintf(stderr, "dressup: cannot write the log file %s\n", o.logFile.c_str());
            exitCode = 2;
            return nullptr;
        }
        s.logSink = Log::AddSink([f = s.logFile.get()](const LogLine& l) {
            *f << (l.level == LogLevel::Error ? "[error] " : "[info] ") << l.text
               << (l.context.empty() ? "" : "  @ " + l.context) << "\n";
            // Flushed after each line so that the lines written so far survive a run that ends
            // abruptly.
            f->flush();
        });
    }

    // The script is parsed before the data folder, the seed or the loop is touched, so a bad one
    // ends the run before the game starts.
    if (!o.script.empty()) {
        auto text = Files::ReadAllText(o.script);
        if (!text) {
            std::fprintf(stderr, "dressup: cannot read the script %s\n", o.script.c_str());
            exitCode = 2;
            return nullptr;
        }
        if (!s.script.Parse(*text, error)) {
            std::fprintf(stderr, "dressup: %s: %s\n", o.script.c_str(), error.c_str());
            exitCode = 2;
            return nullptr;
        }
    }

    if (!o.dataDir.empty()) DataFolder::SetOverride(o.dataDir);
    const unsigned seed = o.seedSet ? o.seed : FreshSeed();
    Random::Seed(seed);
    if (o.dev) {
        const std::string n = std::to_string(seed);
        Log::Info("Random seed " + n + " (--seed " + n + " plays this run again)");
    }

    if (o.validate) {
        // No frame loop is made on this path, so the assets folder, the types and the platform are
        // set up by hand before the check. A normal run hands the assets folder and the game's
        // types to the loop through its options.
        Resources::SetAssetsFolder(FindAssets(o, argv[0]));
        RegisterPlatformTypes();
        RegisterGameTypes();
        InstallPlatform();
        Log::SetEchoToStderr(false);  // each problem is printed once, below
        const std::vector<std::string> problems = ValidateGameData();
        for (const std::string& p : problems) std::printf("%s\n", p.c_str());
        if (problems.empty()) std::printf("dressup --validate: every scene and template is sound\n");
        else std::printf("dressup --validate: %zu problem(s)\n", problems.size());
        exitCode = problems.empty() ? 0 : 1;
        return nullptr;
    }

    const bool scripted = !o.script.empty();
    LoopOptions lo;
    // Headless wins when both --headless and --offscreen are given.
    lo.mode = o.headless ? LoopOptions::Mode::Headless
                         : o.offscreen ? LoopOptions::Mode::Offscreen : LoopOptions::Mode::Window;
    lo.backend.width = o.width;
    lo.backend.height = o.height;
    lo.backend.fullscreen = o.fullscreen;
    lo.assets = FindAssets(o, argv[0]);
    lo.firstScene = o.scene;
    lo.registerTypes = RegisterGameTypes;
    lo.install = [dev = o.dev] { InstallGame(dev); };
    // Without a script the hook stays unset. With one, its answer tells the loop whether to go on.
    if (scripted) lo.beforeFrame = [&script = s.script] { return script.BeforeFrame(); };
    lo.dt = o.dt;
    lo.fixedStep = scripted;  // scripted runs keep the fixed step, window or not
    lo.frameLimit = o.frames;
    // Gives a run with no window, script or --frames an end: 600 steps at the default 1/60 second
    // are 10 seconds of game time.
    if (!windowed && !scripted && lo.frameLimit < 0) lo.frameLimit = 600;
    s.script.screenshot = [&loop = s.loop](const std::string& path) { return loop.Screenshot(path); };
    DevTools::screenshot = s.script.screenshot;

    // The loop may fail without giving a reason. Nothing is printed then, but the exit code is
    // still 2.
    if (!s.loop.Start(std::move(lo), error)) {
        if (!error.empty()) std::fprintf(stderr, "dressup: %s\n", error.c_str());
        DevTools::screenshot = nullptr;
        exitCode = 2;
        return nullptr;
    }
    return session;
}

bool StepApp(AppSession& session) { return session.state().loop.Step(); }

// Takes the session over, so the log sink lives until this returns and a failed save reported
// below still reaches the log file.
int FinishApp(std::unique_ptr<AppSession> session) {
    if (!session) return 0;
    AppSession::State& s = session->state();
    // OnQuit may still change preferences: save after it.
    s.loop.Finish();
    const bool saved = Prefs::Save();
    if (!saved) Log::Error("The preferences were not saved to " + Prefs::FilePath());
    DevTools::screenshot = nullptr;
    int result = s.script.result();
    // A scripted or headless run that could not load a scene or keep its data did not do its work.
    const bool windowed = !s.options.headless && !s.options.offscreen;
    // Compares with the count taken at the start, because failures from before this run are not
    // its own: with 2 before, a count of 2 is fine and 3 means lost data.
    const bool lostData = !saved || JsonData::FailedSaves() > s.failedSavesBefore;
    // Replaces a result of 0 alone, so a script's failed expectation still ends with 1 even if a
    // save failed as well. A windowed run keeps its result, and a failed preference save shows up
    // in the log.
    if (result == 0 && !windowed && (lostData || SceneManager::failedLoads() > 0)) result = 3;
    return result;
}

int RunApp(int argc, char** argv) {
    int exitCode = 0;
    std::unique_ptr<AppSession> session = StartApp(argc, argv, exitCode);
    if (!session) return exitCode;
    while (StepApp(*session)) {
    }
    return FinishApp(std::move(session));
}

}  // namespace dressup
