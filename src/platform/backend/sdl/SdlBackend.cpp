#include "platform/backend/sdl/SdlBackend.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <filesystem>

#include "platform/audio/Audio.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlInput.h"
#include "platform/backend/sdl/SdlMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/ImageFile.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/Picture.h"
#include "platform/render/RenderModel.h"
#include "platform/services/Input.h"

namespace dressup {
namespace {

constexpr const char* kFontFile = "fonts/Andika-Bold.ttf";

// Falls back to a relative "assets" folder when Resources has none set, so the path then depends
// on the working directory.
std::string FontPath() {
    const std::string& assets = Resources::AssetsFolder();
    return (assets.empty() ? std::string("assets") : assets) + "/" + kFontFile;
}

// Writes to stderr as well as the log, so that someone starting the game from a terminal sees why
// it did not open.
void Fail(const std::string& message) {
    Log::Error(message);
    std::fprintf(stderr, "dressup: %s\n", message.c_str());
}

}  // namespace

std::unique_ptr<Backend> CreateSdlBackend() { return std::make_unique<SdlBackend>(); }

bool SavePngRgba(const std::string& path, const std::uint8_t* rgba, int width, int height) {
    // Encoded by the engine's own PNG code, so SDL_image (and the image libraries it brings in at
    // start-up) is not needed to run.
    std::string error;
    const std::vector<std::uint8_t> png = EncodePng(rgba, width, height, error);
    // An empty result is the failure signal; the error text may be empty too, hence the general
    // message.
    if (png.empty()) {
        Log::Error("Screenshot " + path + ": " + (error.empty() ? std::string("cannot encode PNG") : error));
        return false;
    }
    return Files::WriteAllBytes(path, png);  // logs its own line on failure
}

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { Shutdown(); }

bool SdlBackend::Init(const BackendOptions& options) {
    Shutdown();
#if defined(__GLIBC__)
    // Decoded pictures are big one-off buffers freed once converted. glibc would otherwise raise
    // its mmap threshold after the first such free and keep later ones in the heap, resident
    // after they are freed; a fixed threshold gives them back to the system at once.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
    options_ = options;
    offscreen_ = options.offscreen;
    quit_ = false;
    drewFrame_ = false;
    lastScene_ = 0;
    painter_ = std::make_unique<sdl::FramePainter>(std::max(options.drawThreads, 0));
    painter_->SetFontPath(FontPath());
    std::error_code fontError;
    if (!std::filesystem::exists(painter_->text().fontPath(), fontError))
        Log::Error("Font " + painter_->text().fontPath() + ": missing; text is not drawn");

    if (!offscreen_) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            Fail(std::string("no display to open a window on (") + SDL_GetError() +
                 "); run with --offscreen, or under a virtual display: xvfb-run -a dressup");
            Shutdown();
            return false;
        }
        sdlVideo_ = true;
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
        if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   options.width, options.height, flags);
        if (!window_) {
            Fail(std::string("could not open a window (") + SDL_GetError() +
                 "); run with --offscreen, or under a virtual display: xvfb-run -a dressup");
            Shutdown();
            return false;
        }
        const Uint32 vsync = options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | vsync);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE | vsync);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            Fail(std::string("could not create a renderer (") + SDL_GetError() + "); run with --offscreen");
            Shutdown();
            return false;
        }
        UpdateSize();
    } else {
        width_ = std::max(options.width, 1);
        height_ = std::max(options.height, 1);
        Screen::SetSize(width_, height_);
    }

    // Offscreen runs are for scripts and screenshots: silent unless a driver is asked for
    // (tests ask for "disk"), which also spares them the sound system's complaints on machines
    // without a sound card.
    if (offscreen_) SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        sdlAudio_ = true;
        mixer_ = sdl::SdlMixer::Open();
    } else {
        Log::Error(std::string("Sound: SDL audio could not start (") + SDL_GetError() + "); the game runs silent");
    }
    ready_ = true;
    return true;
}

// Takes the size from the renderer rather than the window, since the two differ under high-DPI: an
// 800x600 window may have a 1600x1200 output. A window that reports 0 is treated as 1 pixel.
void SdlBackend::UpdateSize() {
    if (!renderer_) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
    Screen::SetSize(width_, height_);
}

void SdlBackend::ToggleFullscreen() {
    if (!window_) return;
    // SDL's desktop fullscreen flag includes the plain fullscreen bit, so a nonzero result means
    // either kind, and both are switched off.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    UpdateSize();
}

// Drains the whole event queue before the frame's logic runs and returns false once quitting was
// asked for. quit_ stays set until the next Init, so later calls keep returning false. Without a
// window no events are read, so quit_ is simply reported.
bool SdlBackend::BeginFrame() {
    if (!ready_) return false;
    if (offscreen_ || !sdlVideo_) return !quit_;
    int ww = 0, wh = 0;
    // Mouse events come in window units while width_ and height_ are pixels, so WindowToScreen
    // needs both sizes. They are read again after a resize because events later in the same queue
    // already use the new units.
    SDL_GetWindowSize(window_, &ww, &wh);
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            // SDL can send both events for one resize; handling both is harmless because
            // UpdateSize just reads the current size again.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED) {
                UpdateSize();
                SDL_GetWindowSize(window_, &ww, &wh);
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
                quit_ = true;
            }
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers are read as touches below
            InputBackend::SetPointerPosition(sdl::WindowToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y),
                                                                 ww, wh, width_, height_));
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // SDL also turns touches into mouse events. Dropping those here keeps one tap from
            // pressing the pointer twice.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            // The position is set before the button state, so a press is seen where it happened
            // even if no motion event came first.
            InputBackend::SetPointerPosition(sdl::WindowToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y),
                                                                 ww, wh, width_, height_));
            InputBackend::SetPointerDown(e.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // The first finger down owns the pointer until it lifts. A second finger is ignored
            // throughout, and does not take over when the first one leaves: a new touch has to
            // begin for that.
            if (e.type == SDL_FINGERDOWN && !hasFinger_) {
                hasFinger_ = true;
                primaryFinger_ = e.tfinger.fingerId;
            }
            if (!hasFinger_ || e.tfinger.fingerId != primaryFinger_) break;
            // Finger positions are 0..1 over the window.
            InputBackend::SetPointerPosition({e.tfinger.x * static_cast<float>(width_),
                                              static_cast<float>(height_) - e.tfinger.y * static_cast<float>(height_)});
            if (e.type == SDL_FINGERDOWN) InputBackend::SetPointerDown(true);
            if (e.type == SDL_FINGERUP) {
                InputBackend::SetPointerDown(false);
                hasFinger_ = false;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const KeyCode key = sdl::KeyFromSdl(e.key.keysym.sym);
            // Holding F11 makes SDL repeat the key-down event; without the repeat test the window
            // would flip back and forth.
            if (e.type == SDL_KEYDOWN && key == KeyCode::F11 && !e.key.repeat) ToggleFullscreen();
            if (key != KeyCode::None) InputBackend::SetKeyDown(key, e.type == SDL_KEYDOWN);
            break;
        }
        default: break;
        }
    }
    return !quit_;
}

// Counts from the first call, which therefore returns about 0. The steady clock never runs
// backwards when the system time is changed.
double SdlBackend::NowSeconds() {
    using Clock = std::chrono::steady_clock;
    static const Clock::time_point start = Clock::now();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns a reference in every case: a source that gives null is replaced by a static empty list.
// The returned list belongs to its producer and is used straight away by Present.
const DrawList& SdlBackend::CurrentList() const {
    static const DrawList empty;
    if (!source_) return RenderModel::CurrentDrawList();
    const DrawList* list = source_();
    return list ? *list : empty;
}

void SdlBackend::Install() {
    RemoveRenderHook();
    Engine& engine = Engine::Get();
    renderHook_ = engine.AddFrameHook(FramePhase::Render, [this] { Present(); });
    hookEngine_ = engine.instanceId();
    if (mixer_ && !deviceInstalled_) {
        Audio::SetDevice(std::make_unique<sdl::SdlAudioDevice>(*mixer_));
        deviceInstalled_ = true;
    }
    Picture::SetPainter([this](const DrawList& list, int w, int h, std::vector<std::uint8_t>& rgba) {
        return PaintPicture(list, w, h, rgba);
    });
}

bool SdlBackend::PaintPicture(const DrawList& list, int w, int h, std::vector<std::uint8_t>& rgba) {
    if (!ready_ || !painter_) return false;
    // The frame's painter, with its pictures ready at the sizes the frame draws them. What it
    // holds afterwards is the picture, not the last frame: a picture is taken during a frame's
    // updates, and that frame's Render step paints the frame again before anything shows it
    // (window or screenshot).
    NoteScene();
    painter_->Paint(list, w, h);
    painter_->CopyRgba(rgba);
    return true;
}

void SdlBackend::DrawFrame(const DrawList& list) {
    if (!ready_) return;
    // One painter for every mode: the window shows exactly the pixels screenshots are made of,
    // sprite masks included.
    NoteScene();
    painter_->Paint(list, width_, height_);
    drewFrame_ = true;
    if (renderer_ && CopyFrameToWindow()) SDL_RenderPresent(renderer_);
}

bool SdlBackend::CopyFrameToWindow() {
    const int w = painter_->width(), h = painter_->height();
    if (w <= 0 || h <= 0) return false;
    // The texture is kept while the painter's size stays the same, so a steady frame costs one
    // upload. A resize replaces it. The failure message is logged once, although creation is tried
    // again on each frame.
    if (!frameTexture_ || frameWidth_ != w || frameHeight_ != h) {
        if (frameTexture_) SDL_DestroyTexture(frameTexture_);
        frameTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        frameWidth_ = w;
        frameHeight_ = h;
        if (!frameTexture_) {
            if (!loggedFrameTexture_)
                Log::Error(std::string("Drawing: the window's frame texture could not be made (") + SDL_GetError() + ")");
            loggedFrameTexture_ = true;
            return false;
        }
        SDL_SetTextureBlendMode(frameTexture_, SDL_BLENDMODE_NONE);
    }
    // The frame is premultiplied over an opaque clear colour, so its pixels are final colours.
    SDL_UpdateTexture(frameTexture_, nullptr, painter_->pixels(), w * 4);
    // Null rectangles stretch the frame over the whole output, so a frame painted before a resize
    // still fills the window.
    SDL_RenderCopy(renderer_, frameTexture_, nullptr, nullptr);
    return true;
}

bool SdlBackend::ReadWindowPixels(std::vector<std::uint8_t>& rgba) {
    // The frame is copied again before reading because SDL does not keep the back buffer's content
    // after a present.
    if (!ready_ || !renderer_ || !drewFrame_ || !CopyFrameToWindow()) return false;
    rgba.resize(static_cast<std::size_t>(width_) * height_ * 4);
    return SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), width_ * 4) == 0;
}

bool SdlBackend::Screenshot(const std::string& path) {
    if (!ready_ || !drewFrame_) {
        Log::Error("Screenshot " + path + ": no frame has been drawn yet");
        return false;
    }
    std::vector<std::uint8_t> rgba;
    painter_->CopyRgba(rgba);
    // Uses the painter's own size and not width_ and height_, which may have changed with a resize
    // since the last frame was painted.
    return SavePngRgba(path, rgba.data(), painter_->width(), painter_->height());
}

void SdlBackend::PrepareTextures(const std::vector<const Texture*>& now, const std::vector<const Texture*>& later) {
    if (!ready_ || !painter_) return;
    NoteScene();  // what is prepared belongs to the scene on now
    // The pictures the scene draws right now are kept at the size it draws them.
    painter_->NoteDrawSizes(RenderModel::CurrentDrawList());
    painter_->textures().Prepare(now);
    if (!later.empty()) painter_->textures().PrepareInBackground(later);
}

// Called before painting and before preparing textures, so whichever comes first after a scene
// change tells the painter, and the stored serial stops the other from telling it again.
void SdlBackend::NoteScene() {
    const std::uint64_t scene = Engine::Get().activeScene().serial;
    if (scene == lastScene_) return;
    // The first scene keeps whatever was prepared before it was seen.
    if (lastScene_ != 0) painter_->SceneChanged();
    lastScene_ = scene;
}

// Adds up the painter's work counters. They start again from 0 when Init makes a new painter, and
// read 0 while there is none.
std::uint64_t SdlBackend::uploads() const {
    if (!painter_) return 0;
    const sdl::PaintStats s = painter_->stats();
    return s.textureUploads + s.scaledBuilds + s.tintedBuilds + s.textRenders;
}

void SdlBackend::RemoveRenderHook() {
    // An engine made since (Engine::Reset) has dropped the hook with the old one.
    if (renderHook_ && Engine::Get().instanceId() == hookEngine_) Engine::Get().RemoveFrameHook(renderHook_);
    renderHook_ = 0;
    hookEngine_ = 0;
}

void SdlBackend::Shutdown() {
    RemoveRenderHook();
    if (ready_) Picture::SetPainter(nullptr);
    if (deviceInstalled_) Audio::SetDevice(nullptr);  // the device refers to our mixer
    deviceInstalled_ = false;
    mixer_.reset();
    if (sdlAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
    if (frameTexture_) SDL_DestroyTexture(frameTexture_);
    frameTexture_ = nullptr;
    frameWidth_ = frameHeight_ = 0;
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    sdlVideo_ = false;
    painter_.reset();
    // With nothing of SDL left in use, let it release its global state (D-Bus connection...).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    ready_ = false;
}

}  // namespace dressup
