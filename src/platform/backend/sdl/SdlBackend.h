// SdlBackend: the SDL2 back end - a window (or an offscreen surface), drawing, input and sound.
//
// Implemented:
//   [x] window: resizable, 1280x720 by default, title, high-DPI drawable size -> Screen::SetSize,
//       vsync, F11 toggles desktop fullscreen, closing it ends BeginFrame
//   [x] no display: Init fails with a message suggesting --offscreen or xvfb-run
//   [x] drawing a DrawList: images (affine quads: position, rotation, scale, pivot, flips), tint
//       and alpha (straight-alpha blending), fill amount, clip rects, sprite masks (alpha-shaped,
//       inside and outside), solid rects, text (SDL_ttf, shipped font, cached per text and size;
//       colour is a tint)
//   [x] one painter for both modes: our threaded CPU rasteriser (FramePainter) draws every
//       frame; the window shows it through one streaming texture (SDL_Renderer, vsync), so what
//       the player sees is exactly what offscreen frames and screenshots show
//   [x] Screenshot(path): PNG of the last frame drawn
//   [x] Picture's painter (photos of the world without the interface), on the frame's painter
//   [x] textures converted once per Texture::id(); steady-size images resampled once; a warm
//       frame allocates nothing; a scene change frees the pictures neither the new scene nor
//       the one left uses
//   [x] input: mouse and first finger -> primary pointer, keys -> KeyCode, resizes -> Screen
//   [x] sound: our mixer on SDL's audio callback, 32 channels + streamed music, clips converted
//       once, per-source volume, loop, pause, stop,
//       is-playing (works with SDL_AUDIODRIVER=disk)
//   [x] missing texture / font / clip: one log line naming it, drawn or played as nothing
// Not yet:
//   [ ] adCovering is not drawn here (the ads simulation draws its own cover)
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/Backend.h"
#include "platform/backend/sdl/FramePainter.h"
#include "platform/render/DrawList.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace dressup {

namespace sdl {
class SdlMixer;
}  // namespace sdl

class SdlBackend : public Backend {
public:
    // What to draw each frame (by default the render model's list); a source returning null
    // draws nothing.
    using DrawListSource = std::function<const DrawList*()>;

    SdlBackend();
    ~SdlBackend() override;

    bool Init(const BackendOptions& options) override;
    void Install() override;
    bool BeginFrame() override;
    // Draws the current list (see SetDrawListSource) and presents it.
    void Present() override { DrawFrame(CurrentList()); }
    double NowSeconds() override;
    // Offscreen runs are for scripts and screenshots: they keep the fixed step.
    bool realTime() const override { return !offscreen_; }
    bool Screenshot(const std::string& path) override;
    void Shutdown() override;

    void SetDrawListSource(DrawListSource source) { source_ = std::move(source); }
    // Draws one frame now (what the Render hook does) into the CPU frame; a window then shows it.
    void DrawFrame(const DrawList& list);
    // What the window shows of the last frame, as straight RGBA rows (top down), read back from
    // the renderer. False offscreen or before the first frame.
    bool ReadWindowPixels(std::vector<std::uint8_t>& rgba);

    bool offscreen() const { return offscreen_; }
    // Screen size in pixels (drawable size in the window).
    int width() const { return width_; }
    int height() const { return height_; }
    // The CPU frame (offscreen frames; the window's screenshots).
    sdl::FramePainter& painter() { return *painter_; }
    sdl::SdlMixer* mixer() { return mixer_.get(); }
    // Gets textures ready for drawing ahead of their first frame: `now` decoded and converted
    // across the drawing threads before this returns, `later` on a worker thread while the
    // frames run (a frame that needs one first waits for that one only). Those the scene
    // draws now are kept at the size it draws them (see FramePainter::NoteDrawSizes).
    void PrepareTextures(const std::vector<const Texture*>& now, const std::vector<const Texture*>& later = {});
    // Textures converted, resampled and tinted copies made and texts rendered so far.
    std::uint64_t uploads() const;

private:
    void UpdateSize();
    const DrawList& CurrentList() const;
    void ToggleFullscreen();
    void RemoveRenderHook();
    // Puts the painter's frame on the window's back buffer; false when it cannot.
    bool CopyFrameToWindow();
    // Tells the painter when the active scene is another one than last time.
    void NoteScene();
    // The painter of Picture (photos): `list` at w x h into straight RGBA rows.
    bool PaintPicture(const DrawList& list, int w, int h, std::vector<std::uint8_t>& rgba);

    BackendOptions options_;
    bool ready_ = false, offscreen_ = false, quit_ = false, sdlVideo_ = false, sdlAudio_ = false;
    bool drewFrame_ = false, deviceInstalled_ = false;
    // The Render hook Install added, and the engine it went into (0: none).
    int renderHook_ = 0;
    std::uint64_t hookEngine_ = 0;
    int width_ = 0, height_ = 0;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<sdl::FramePainter> painter_;
    SDL_Texture* frameTexture_ = nullptr;  // the window's copy of the painter's frame
    int frameWidth_ = 0, frameHeight_ = 0;
    bool loggedFrameTexture_ = false;
    std::uint64_t lastScene_ = 0;  // the serial of the active scene last seen
    std::unique_ptr<sdl::SdlMixer> mixer_;
    DrawListSource source_;
    std::int64_t primaryFinger_ = -1;
    bool hasFinger_ = false;
};

// Writes straight RGBA rows (top down) as a PNG; false with a log line on failure.
bool SavePngRgba(const std::string& path, const std::uint8_t* rgba, int width, int height);

}  // namespace dressup
