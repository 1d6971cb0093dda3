// Back end: what drives the engine on a platform. Every back end implements the same calls and
// the frame loop (backend/loop/FrameLoop.h) asks for one frame at a time; a back end never loops
// or sleeps itself, so a browser's animation callback can drive the same loop.
//
//   headless  (backend/headless/)  fixed step, injected input, no pixels, silent audio clock
//   sdl       (backend/sdl/)       a window or an offscreen surface, real input, sound from our own
//                                  mixer (SdlMixer) on an SDL audio device
#pragma once

#include <memory>
#include <string>

namespace dressup {

struct BackendOptions {
    int width = 1280, height = 720;
    bool offscreen = false;   // draw into a surface with the software renderer, no window
    bool fullscreen = false;
    bool vsync = true;
    // Threads drawing the CPU frame: 0 picks from the CPUs this process may run on (at most 8).
    int drawThreads = 0;
    std::string title = "Dress Up";
};

class Backend {
public:
    virtual ~Backend() = default;
    // Opens the window / surface and the sound device. False (with a clear message on stderr and
    // in the log) when that is impossible, e.g. no display.
    virtual bool Init(const BackendOptions& options) = 0;
    // Installs the back end into a fresh engine, after InstallPlatform(): its audio device (the
    // audio clock sounds follow) and the Render frame step that calls Present(). Shutdown (or
    // the back end's end) takes both out again.
    virtual void Install() = 0;
    // Starts a frame: reads pending window and input events into InputBackend and Screen. False
    // once the player closed the window (or asked to quit).
    virtual bool BeginFrame() = 0;
    // Shows the frame's draw list (called at FramePhase::Render of every frame).
    virtual void Present() = 0;
    // Seconds on the back end's clock, for frame steps that follow real time.
    virtual double NowSeconds() = 0;
    // True when frames follow NowSeconds() rather than a fixed step (a window's play).
    virtual bool realTime() const = 0;
    // Writes the last drawn frame as a PNG. False with a log line when there are no pixels.
    virtual bool Screenshot(const std::string& path) = 0;
    virtual void Shutdown() = 0;
};

// No window, no pixels: a fixed-step clock and the silent audio device.
std::unique_ptr<Backend> CreateHeadlessBackend();
// Null when the SDL back end is not built in.
std::unique_ptr<Backend> CreateSdlBackend();

}  // namespace dressup
