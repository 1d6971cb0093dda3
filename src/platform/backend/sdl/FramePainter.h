// FramePainter: draws a DrawList on the CPU (offscreen frames, screenshots of the window).
// Textures are converted once (keyed by Texture::id()) and kept while their scene is on or was
// the one before it: a scene change frees the pictures that neither the new scene (drawn on its
// first frame or prepared for it) nor the scene just left used, so at most two scenes' pictures
// are held, not every visited scene's, and going back (to the map) costs no decoding. Images
// drawn at a steady size for two frames in a row get a resampled copy at that size, so most
// sprites are drawn 1:1 by copying spans; an image drawn with the same tint for two frames in a
// row gets a tinted copy, so a steady tint costs nothing per pixel; texts come from the
// TextCache. A warm frame allocates nothing.
#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/backend/sdl/SoftRaster.h"
#include "platform/backend/sdl/TextCache.h"
#include "platform/render/DrawList.h"

namespace dressup::sdl {

struct PaintStats {
    std::uint64_t frames = 0;
    std::uint64_t textureUploads = 0;  // textures converted for drawing (once each)
    std::uint64_t scaledBuilds = 0;    // resampled copies made
    std::uint64_t tintedBuilds = 0;    // tinted copies made
    std::uint64_t textRenders = 0;     // texts rendered by SDL_ttf
};

// Where a text's own pixel quad goes: the command's transform maps text pixels (origin at the
// anchor, x right, y down) to the screen; alignment places the quad about the anchor
// horizontally, and it is centred on the anchor vertically.
Affine2 TextQuad(const DrawCommand& cmd, int textWidth, int textHeight);

// The textures' pixels ready for drawing, converted once (keyed by Texture::id()); empty for an
// unreadable one. The texture's own decoded pixels are taken, not copied, so each picture is in
// memory once (a texture asked for its pixels again decodes its file again).
// A picture whose draws have been noted (NoteDrawn, by preparing a scene ahead) before it is
// converted is kept at the largest size they draw it, a whole number of times smaller a side than the texture and
// decoded straight to that size (items painted at 256 and drawn at 64 cost a sixteenth); one
// drawn larger later is converted again at the size needed on the worker, the smaller one drawn
// meanwhile. Without notes a picture is kept at its full size.
// Get, Prepare, PrepareInBackground and NoteDrawn are called from one thread (the one that paints).
class TextureImages {
public:
    // `pool` spreads Prepare over its threads (none: on the calling thread).
    explicit TextureImages(SoftRaster* pool = nullptr) : pool_(pool) {}
    ~TextureImages();
    TextureImages(const TextureImages&) = delete;
    TextureImages& operator=(const TextureImages&) = delete;

    // Converted on first use; one still queued for the background is converted now, one being
    // converted there is waited for (that one only).
    const PixelImage& Get(const Texture& texture);
    // The same; `shrink` tells how many times smaller a side the image is than the texture.
    const PixelImage& Get(const Texture& texture, int& shrink);
    // A draw of the command's texture (an image or mask shape). Before conversion, with
    // `setsSize`, it sets the size kept; after, one larger than kept is queued on the worker at
    // the size needed. `ready` tells whether the image is ready. True when such a larger image
    // has just taken the old one's place (made before anything of this frame is drawn, so
    // nothing points at the old one).
    bool NoteDrawn(const DrawCommand& cmd, bool setsSize, bool& ready);
    // Decodes and converts the textures not yet converted, spread over the pool's threads, and
    // returns when all are done (what a scene's first frame needs).
    void Prepare(const std::vector<const Texture*>& textures);
    // Decodes and converts the textures on a worker thread while frames go on (pictures the
    // scene shows later). The textures must stay loaded until they are converted.
    void PrepareInBackground(const std::vector<const Texture*>& textures);
    // True once the texture's image is ready (Get will not convert or wait).
    bool IsReady(const Texture& texture) const;
    std::uint64_t uploads() const { return uploads_.load(); }
    // Bytes of pixels held by the converted images.
    std::size_t bytes() const;

    // A new scene: from now on the textures asked for (Get, Prepare, PrepareInBackground, Keep)
    // are its own; ReleaseUnused then frees the converted images that neither it nor the scene
    // before it asked for.
    void BeginScene() { ++scene_; }
    // Marks the texture as the current scene's without converting it.
    void Keep(const Texture& texture) { EntryFor(texture); }
    // Frees the images neither the current scene nor the one before it asked for (one still
    // waiting for or being converted on the worker stays); their ids go into `released`. A
    // released texture drawn again is decoded and converted again.
    void ReleaseUnused(std::vector<std::uint32_t>& released);

private:
    struct Entry {
        const Texture* texture = nullptr;
        std::once_flag once;
        std::atomic<bool> ready{false};
        bool queued = false;  // in a Prepare batch or the background queue
        std::uint64_t scene = 0;  // the last scene that asked for it (see BeginScene)
        float drawnScale = 0;     // the largest draw noted before converting (0: none, full size)
        int shrink = 1;           // image sides are the texture's divided by this (rounded up)
        std::unique_ptr<Entry> larger;  // the same picture at a larger size, on the worker
        PixelImage image;
    };
    // Under queueMutex_: the worker may still touch it.
    bool WorkerHolds(const Entry* e) const;
    void Enqueue(Entry& e);  // under queueMutex_
    Entry& EntryFor(const Texture& texture);
    void Convert(Entry& entry);
    void BackgroundLoop();

    SoftRaster* pool_ = nullptr;
    std::unordered_map<std::uint32_t, std::unique_ptr<Entry>> images_;
    std::vector<Entry*> batch_;
    std::atomic<std::uint64_t> uploads_{0};
    std::uint64_t scene_ = 0;
    // The background queue and its worker (started on first use).
    std::mutex queueMutex_;
    std::condition_variable queueWake_;
    std::deque<Entry*> queue_;
    Entry* converting_ = nullptr;  // the one the worker has taken from the queue
    std::thread worker_;
    bool stop_ = false;
};

class FramePainter {
public:
    // threads: 0 = SoftRaster::DefaultThreads() (the CPUs this process may use), 1 = single-threaded.
    explicit FramePainter(int threads = 0);

    void SetFontPath(const std::string& path) { text_.SetFontPath(path); }
    // Draws the list into a width x height frame.
    void Paint(const DrawList& list, int width, int height);

    int width() const { return raster_.width(); }
    int height() const { return raster_.height(); }
    int threads() const { return raster_.threads(); }
    // Premultiplied ARGB of the last frame.
    const std::uint32_t* pixels() const { return raster_.pixels(); }
    // Straight RGBA of one pixel of the last frame (top-left origin); zeros outside.
    std::array<std::uint8_t, 4> PixelAt(int x, int y) const;
    // The last frame as straight RGBA rows, top down (screenshots).
    void CopyRgba(std::vector<std::uint8_t>& out) const;

    // Converts the list's textures that are not ready yet, spread over the drawing threads
    // (Paint does this itself; a game may call it while loading).
    void Prepare(const DrawList& list);
    // Notes the sizes the list draws its textures at (see TextureImages::NoteDrawn), so the
    // ones converted afterwards are kept no larger than drawn; without it pictures are kept at
    // full size (drawing only ever notes that a kept one is too small).
    void NoteDrawSizes(const DrawList& list) { NoteSizes(list, true); }
    // Another scene is on: the next Paint first releases the pictures (and their resized and
    // tinted copies) that neither its list, a texture prepared since, nor the scene before used.
    void SceneChanged();

    PaintStats stats() const;
    TextCache& text() { return text_; }
    TextureImages& textures() { return textures_; }

private:
    void NoteSizes(const DrawList& list, bool setsSize);
    // Forgets the resized and tinted copies of the images (texture ids) `gone` picks.
    template <class Gone>
    void DropCopies(Gone gone);
    const PixelImage* Scaled(std::uint64_t imageKey, const PixelImage& base, int sx, int sy, int sw, int sh, int dw,
                             int dh);
    struct ScaledKey;
    // The view (a base image or a scaled copy, named by `view`) tinted by the op's factors, once
    // the same tint has been asked for two frames in a row; null until then.
    const PixelImage* TintedCopy(const ScaledKey& view, const PixelImage& image, const RasterOp& op);
    void AddImage(const DrawCommand& cmd, const PixelImage& base, std::uint64_t imageKey, Rect source,
                  const Affine2& quad, int maskSlot, bool outsideMask);

    struct ScaledKey {
        std::uint64_t image = 0;
        int sx = 0, sy = 0, sw = 0, sh = 0, dw = 0, dh = 0;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const;
    };
    struct ScaledEntry {
        PixelImage image;
        std::uint64_t lastUsed = 0;
    };
    // A copy in waiting: worth making once the same key is asked for two frames in a row.
    template <class Key> struct Candidate {
        Key key;
        std::uint64_t lastFrame = 0;
        int frames = 0;
        // Counts `frame` for `k` (a hash slot holds one key at a time); true once steady.
        bool SteadyAt(const Key& k, std::uint64_t frame) {
            if (key == k && frames > 0) {
                if (lastFrame + 1 == frame) ++frames;
                else if (lastFrame != frame) frames = 1;
            } else {
                key = k;
                frames = 1;
            }
            lastFrame = frame;
            return frames >= 2;
        }
        void Made() { frames = 0; }
    };
    struct TintKey {
        ScaledKey view;
        std::uint16_t tr = 0, tg = 0, tb = 0, ta = 0;
        bool operator==(const TintKey&) const = default;
    };
    struct TintKeyHash {
        std::size_t operator()(const TintKey& k) const;
    };

    SoftRaster raster_;
    TextCache text_;
    TextureImages textures_;
    std::unordered_map<ScaledKey, std::unique_ptr<ScaledEntry>, ScaledKeyHash> scaled_;
    std::array<Candidate<ScaledKey>, 512> candidates_{};
    std::unordered_map<TintKey, std::unique_ptr<ScaledEntry>, TintKeyHash> tinted_;
    std::array<Candidate<TintKey>, 256> tintCandidates_{};
    std::vector<RasterOp> ops_;
    std::vector<const Texture*> unready_;
    std::array<int, SoftRaster::kMaskSlots> slotMask_{};  // maskId per slot, 0 = free
    std::array<bool, SoftRaster::kMaskSlots> slotUsed_{};
    std::uint64_t frame_ = 0;
    std::uint64_t scaledBuilds_ = 0;
    std::uint64_t tintedBuilds_ = 0;
    bool loggedMaskSlots_ = false;
    bool sceneChanged_ = false;
    std::vector<std::uint32_t> released_;
};

}  // namespace dressup::sdl
