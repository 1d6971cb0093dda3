// FrameLoop: the start-up sequence and the frame loop of a run, written once for the game, the
// workload and the web. The caller asks for one frame at a time (Step), so a blocking loop, a
// browser's animation callback and a test drive it the same way.
//
// Start:  assets folder, screen size, back end, component types (engine, then the caller's),
//         InstallPlatform, the back end's Install, the caller's start-up hooks, first scene.
// Step:   the back end's input, the caller's per-frame hook, Engine::Step (draws at Render).
// Finish: Engine::Quit (OnQuit, Quit hooks), then the back end closes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/backend/Backend.h"

namespace dressup {

struct LoopOptions {
    enum class Mode { Headless, Offscreen, Window };
    Mode mode = Mode::Headless;
    // Size, fullscreen, vsync, title; `offscreen` follows the mode.
    BackendOptions backend;
    std::string assets;      // the assets folder
    std::string firstScene;  // empty: the first of the build list
    // The caller's component types (after the engine's) and start-up hooks (after the back end's).
    std::function<void()> registerTypes, install;
    // Start-up milestones, for traces: "back end ready", "engine installed", "scene loaded".
    std::function<void(const char* what)> phase;
    // Runs every frame after the back end's input; false ends the run before that frame.
    std::function<bool()> beforeFrame;
    float dt = 1.0f / 60.0f;
    // Keeps the fixed step in a window too (scripted runs); otherwise a window follows its clock.
    bool fixedStep = false;
    int frameLimit = -1;  // frames to run; negative: no limit
};

class FrameLoop {
public:
    FrameLoop();
    ~FrameLoop();  // finishes a started run
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // Starts the run. False with `error` set when it cannot start (error is empty when the back
    // end has already said why on stderr).
    bool Start(LoopOptions options, std::string& error);
    // Runs one frame. False, without running one, once the run should end: quit requested,
    // window closed, frame limit reached or the per-frame hook said so.
    bool Step();
    // Ends the run: OnQuit, Quit hooks, then the back end closes. Safe to call twice.
    void Finish();

    bool started() const { return started_; }
    int frames() const { return frames_; }
    // The running back end (null before Start).
    Backend* backend() { return backend_.get(); }
    // A screenshot of the last drawn frame; false with a log line when there is none.
    bool Screenshot(const std::string& path);

private:
    LoopOptions options_;
    std::unique_ptr<Backend> backend_;
    bool started_ = false, followClock_ = false;
    int frames_ = 0;
    double last_ = 0;
};

}  // namespace dressup
