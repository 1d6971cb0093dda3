// Back end: what drives the engine on a platform. The runner (src/app/) owns the loop and calls
// these once per frame; a back end never loops or sleeps itself, so the same runner can be
// driven by a browser's animation callback later.
//
//   headless  (backend/headless/)  fixed step, injected input, no pixels, virtual audio clock
//   sdl       (backend/sdl/)       a window or an offscreen surface, real input, SDL_mixer sound
#pragma once

#include <memory>
#include <string>

namespace dressup {

struct BackendOptions {
    int width = 1280, height = 720;
    bool offscreen = false;   // draw into a surface with the software renderer, no window
    bool fullscreen = false;
    bool vsync = true;
    std::string title = "Dress Up";
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window / surface and the sound device. False (with a clear message on stderr and
    // in the log) when that is impossible, e.g. no display.
    virtual bool Init(const BackendOptions& options) = 0;
    // Reads pending window/input events into InputBackend and Screen. False once the player
    // closed the window (or asked to quit).
    virtual bool PumpEvents() = 0;
    // Seconds on a monotonic clock (for real-time frame steps).
    virtual double NowSeconds() = 0;
    // Installs the back end's frame steps (drawing at FramePhase::Render, audio device) into a
    // fresh engine; called after InstallPlatform().
    virtual void Install() = 0;
    // Writes the last drawn frame as a PNG. False with a log line when there are no pixels.
    virtual bool Screenshot(const std::string& path) = 0;
    virtual void Shutdown() = 0;
};

// Null when the SDL back end is not built in.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace dressup
