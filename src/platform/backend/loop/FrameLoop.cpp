/*
 * Brings a run up in a fixed order, then advances it one frame per call until some condition ends
 * it. A start that fails drops the back end again and leaves started_ false, so Step returns false
 * and Finish has nothing to do. Step and Finish both go by that flag to tell whether there is a
 * run to advance or close.
 */
#include "platform/backend/loop/FrameLoop.h"

#include <algorithm>

#include "platform/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneManager.h"

namespace dressup {

FrameLoop::FrameLoop() = default;

FrameLoop::~FrameLoop() { Finish(); }

bool FrameLoop::Start(LoopOptions options, std::string& error) {
    // A second Start closes the run in progress before its options are replaced.
    Finish();
    options_ = std::move(options);
    error.clear();
    auto phase = [&](const char* what) {
        if (options_.phase) options_.phase(what);
    };
    Resources::SetAssetsFolder(options_.assets);
    Screen::SetSize(options_.backend.width, options_.backend.height);

    const bool headless = options_.mode == LoopOptions::Mode::Headless;
    backend_ = headless ? CreateHeadlessBackend() : CreateSdlBackend();
    if (!backend_) {
        error = "this build has no window back end; run with --headless";
        return false;
    }
    options_.backend.offscreen = options_.mode == LoopOptions::Mode::Offscreen;
    if (!backend_->Init(options_.backend)) {
        backend_.reset();
        return false;
    }
    phase("back end ready");

    RegisterPlatformTypes();
    if (options_.registerTypes) options_.registerTypes();
    InstallPlatform();
    backend_->Install();
    if (options_.install) options_.install();
    phase("engine installed");

    SceneManager::ReadBuildList();
    std::string first = options_.firstScene;
    // The build list must be read before this fallback; a name still empty afterwards counts as a
    // missing scene.
    if (first.empty() && !SceneManager::buildList().empty()) first = SceneManager::buildList().front();
    if (first.empty() || !SceneManager::HasScene(first)) {
        error = "no scene \"" + first + "\" in " + Resources::AssetsFolder() + "/scenes";
        backend_->Shutdown();
        backend_.reset();
        return false;
    }
    if (!SceneManager::StartFirstScene(first)) {
        error = "the scene \"" + first + "\" could not be loaded";
        backend_->Shutdown();
        backend_.reset();
        return false;
    }
    phase("scene loaded");
    started_ = true;
    frames_ = 0;
    followClock_ = backend_->realTime() && !options_.fixedStep;
    last_ = backend_->NowSeconds();
    return true;
}

bool FrameLoop::Step() {
    if (!started_) return false;
    Engine& engine = Engine::Get();
    if (engine.quitRequested()) return false;
    // With a limit of 3 the calls that run see frames_ at 0, 1 and 2; a limit of 0 runs none.
    if (options_.frameLimit >= 0 && frames_ >= options_.frameLimit) return false;
    if (!backend_->BeginFrame()) return false;
    if (options_.beforeFrame && !options_.beforeFrame()) return false;
    float dt = options_.dt;
    if (followClock_) {
        const double now = backend_->NowSeconds();
        // The step is held between 0 and 0.1 seconds: after a 3 second stall the game moves on by
        // 0.1, and a clock that went back gives 0.
        dt = static_cast<float>(std::min(0.1, std::max(0.0, now - last_)));
        last_ = now;
    }
    engine.Step(dt);
    ++frames_;
    return true;
}

void FrameLoop::Finish() {
    if (!started_) return;
    // Cleared before the quit hooks run, so a Finish reached from one of them returns at once.
    started_ = false;
    Engine::Get().Quit();
    backend_->Shutdown();
    backend_.reset();
}

bool FrameLoop::Screenshot(const std::string& path) {
    if (!backend_) {
        Log::Error("Screenshot " + path + ": the run has not started");
        return false;
    }
    return backend_->Screenshot(path);
}

}  // namespace dressup
