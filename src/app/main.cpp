#include "app/App.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <cstdio>
#include <memory>
#include <string>

#include "audio/AudioController.h"
#include "game/GameController.h"
#include "platform/core/Engine.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/PressPoint.h"

namespace {

// The browser calls Frame once per display refresh; the page (web/page.js) hears of the first
// frame (it hides the loading bar and fetches the other scenes' assets), of every file written
// (it copies the data folder to IndexedDB) and of the end of the run.
struct WebRun {
    std::unique_ptr<dressup::AppSession> session;
    int frames = 0;
    double statsStart = 0, statsTotal = 0, statsMax = 0;
    int statsFrames = 0;
};

void Frame(void* arg) {
    WebRun& run = *static_cast<WebRun*>(arg);
    const double start = emscripten_get_now();
    const bool more = dressup::StepApp(*run.session);
    const double ms = emscripten_get_now() - start;
    if (!more) {
        emscripten_cancel_main_loop();
        const int code = dressup::FinishApp(std::move(run.session));
        EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, code);
        delete &run;
        return;
    }
    if (++run.frames == 1) {
        EM_ASM({ if (Module.onFirstFrame) Module.onFirstFrame(); });
        return;  // the first frame loads the scene: it is not counted in the frame times
    }
    run.statsTotal += ms;
    run.statsMax = ms > run.statsMax ? ms : run.statsMax;
    if (++run.statsFrames == 120) {
        EM_ASM({ if (Module.onFrameStats) Module.onFrameStats($0, $1, $2); }, run.frames, run.statsTotal / 120,
               run.statsMax);
        run.statsFrames = 0;
        run.statsTotal = run.statsMax = 0;
    }
}

}  // namespace

// Where the active object of that name is on the screen, as a play script's press aims at it:
// "x y" in the game's pixels from the bottom left, or "" when there is none. The browser test
// aims real mouse and touch drags with it.
extern "C" EMSCRIPTEN_KEEPALIVE const char* dressup_screen_point(const char* name) {
    static char out[48];
    out[0] = 0;
    const dressup::SceneObject* obj = name ? dressup::Engine::Get().FindObject(name) : nullptr;
    if (!obj) return out;
    if (const auto p = dressup::PressPoint::ScreenPointOf(*obj))
        std::snprintf(out, sizeof out, "%.1f %.1f", static_cast<double>(p->x), static_cast<double>(p->y));
    return out;
}

// The page is being closed (or put away, which may end in its closing): what a quit would save
// is saved now, without ending the run, and the page then copies the data folder to IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_page_closing() {
    if (GameController* game = GameController::instance.Get()) game->SaveUnfinishedSnaps();
    dressup::Prefs::Save();
}

// The page has installed a package that holds sounds (the music comes after the first frame).
extern "C" EMSCRIPTEN_KEEPALIVE void dressup_sounds_arrived() { AudioController::LoadArrivedClips(); }

int main(int argc, char** argv) {
    // The page copies the data folder to the browser's storage, and offers a new photo to the player.
    dressup::Files::SetWriteObserver([](const std::string& path) {
        EM_ASM({ if (Module.onDataWritten) Module.onDataWritten(UTF8ToString($0)); }, path.c_str());
    });
    int exitCode = 0;
    auto run = std::make_unique<WebRun>();
    run->session = dressup::StartApp(argc, argv, exitCode);
    if (!run->session) {
        EM_ASM({ if (Module.onGameEnd) Module.onGameEnd($0); }, exitCode);
        return exitCode;
    }
    // A scene pressed before its package has arrived waits on the loading screen; the page fetches
    // that scene's packages next.
    dressup::SceneManager::SetReadyCheck([](const std::string& scene) {
        return EM_ASM_INT({ return Module.sceneReady ? (Module.sceneReady(UTF8ToString($0)) ? 1 : 0) : 1; },
                          scene.c_str()) != 0;
    });
    // Paced by the display; main returns at once and the runtime stays alive.
    emscripten_set_main_loop_arg(Frame, run.release(), 0, 0);
    return 0;
}

#else

int main(int argc, char** argv) { return dressup::RunApp(argc, argv); }

#endif
