// SoftRaster: the CPU drawing of one frame, used offscreen (and for screenshots of the window).
// It draws prepared quads (images in premultiplied ARGB, solid rectangles, mask shapes) into a
// premultiplied ARGB framebuffer, splitting the rows into bands drawn by a small pool of
// threads. Nothing here allocates once the framebuffer and the pool exist. The mask planes are
// made on the first frame that uses a mask, so a game without masks never pays for them.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Math.h"

namespace dressup::sdl {

// An image ready for drawing: premultiplied ARGB (0xAARRGGBB), rows top down. Only each row's
// span of visible pixels is stored (packed one row after another), so transparent margins cost
// neither memory nor drawing time; wide transparent gaps within a row are skipped when drawing.
struct PixelImage {
    int width = 0, height = 0;
    // Producers fill all width * height pixels and call Analyse(), which packs them; from then
    // on pixel (x, y) of row y's span is pixels[rowBase[y] + x] (read others through At).
    std::vector<std::uint32_t> pixels;
    std::vector<std::uint16_t> rowFirst, rowEnd;  // visible pixels of row y are [first, end)
    std::vector<std::ptrdiff_t> rowBase;           // see pixels
    std::vector<std::uint8_t> rowOpaque;           // 1 when every pixel of [first, end) has alpha 255
    // What drawing row y visits: runs[rowRuns[y]] .. runs[rowRuns[y + 1]] in order. Transparent
    // gaps inside the span (an outline's middle) lie between runs and cost nothing; opaque runs
    // are copied as they are, the others blended pixel by pixel.
    struct Run {
        std::uint16_t first = 0, end = 0;
        bool opaque = false;
        bool operator==(const Run&) const = default;
    };
    std::vector<Run> runs;
    std::vector<std::uint32_t> rowRuns;            // height + 1 offsets into runs
    bool opaque = false;                           // every pixel has alpha 255

    bool empty() const { return width <= 0 || height <= 0; }
    // Any pixel (transparent outside the row's span). x, y within the image.
    std::uint32_t At(int x, int y) const {
        return x >= rowFirst[y] && x < rowEnd[y] ? pixels[static_cast<std::size_t>(rowBase[y] + x)] : 0u;
    }
    // Finds the row spans in the full pixels, packs them and fills the flags.
    void Analyse();
    // Fills the flags from packed pixels whose spans are already set.
    void AnalyseSpans();
};

// Straight-alpha RGBA8 bytes -> premultiplied image.
void ImageFromRgba(const std::uint8_t* rgba, int width, int height, PixelImage& out);
// Resamples the source rectangle (whole pixels) of `src` to w x h: box filter when shrinking,
// bilinear when enlarging (premultiplied, so edges do not darken).
void ResampleImage(const PixelImage& src, int sx, int sy, int sw, int sh, int w, int h, PixelImage& out);

// One thing to draw.
struct RasterOp {
    enum class Kind : std::uint8_t { Image, Solid, MaskBegin, MaskEnd };
    Kind kind = Kind::Image;
    const PixelImage* image = nullptr;
    float sx = 0, sy = 0, sw = 0, sh = 0;   // source rectangle within image (pixels)
    Affine2 inverse;                       // screen -> unit square of the quad
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // visible part of the unit square (fill amount)
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;    // screen box to scan (clip and quad bounds applied)
    // Tint factors 0..256 on the premultiplied channels (r,g,b already times alpha).
    std::uint16_t tr = 256, tg = 256, tb = 256, ta = 256;
    std::uint32_t solid = 0;               // Solid: premultiplied colour
    // 1:1 copy: image pixels (blitX + i, blitY + j) land at screen (x0 + i', ...) - see Draw.
    bool blit = false;
    int blitDx = 0, blitDy = 0;            // screen = image + (blitDx, blitDy)
    int maskSlot = -1;                     // Image/Solid: drawn only where this mask has coverage
    bool outsideMask = false;              // ... or, when set, only where it has none
    int writeSlot = -1;                    // MaskBegin/MaskEnd: which mask buffer
    bool addToMask = false;                // MaskBegin: add the shape to the mask's earlier ones
};

// A premultiplied pixel times the op's tint factors (what drawing does to each pixel).
std::uint32_t TintPixel(std::uint32_t pixel, const RasterOp& op);

class SoftRaster {
public:
    // threads = 0 picks DefaultThreads(); 1 draws on the calling thread only.
    explicit SoftRaster(int threads = 0);
    // The CPUs this process may run on (its affinity mask, so `taskset` is obeyed), at most 8.
    static int DefaultThreads();
    // The CPUs this process may run on (its affinity mask), at least 1.
    static int UsableCpus();
    ~SoftRaster();
    SoftRaster(const SoftRaster&) = delete;
    SoftRaster& operator=(const SoftRaster&) = delete;

    static constexpr int kMaskSlots = 8;

    // Reallocates only when the size changes.
    void Resize(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }
    int threads() const { return static_cast<int>(workers_.size()) + 1; }

    // Draws the ops in order over a clear colour (premultiplied ARGB).
    void Draw(std::uint32_t clear, const std::vector<RasterOp>& ops, bool skipClear = false);
    // Runs job(i) for every i in [0, count) on the pool's threads (the caller's included) and
    // returns when all are done. Not while a Draw runs; job must be safe to run concurrently.
    void ForEach(std::size_t count, const std::function<void(std::size_t)>& job);
    // Bytes of mask coverage planes allocated (0 until a frame uses a mask).
    std::size_t maskBytes() const { return masks_.size(); }
    // Premultiplied ARGB, width * height, rows top down.
    const std::uint32_t* pixels() const { return frame_.data(); }

private:
    using Job = void (*)(SoftRaster& self, int index, int count);
    // Runs job on every thread (index 0 on the caller) and waits for all.
    void RunOnAll(Job job);
    void DrawBand(int y0, int y1);
    void WorkerLoop(int index);

    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> frame_;
    std::vector<std::uint8_t> masks_;  // kMaskSlots planes of width * height coverage bytes

    // The frame being drawn (read by the workers).
    const std::vector<RasterOp>* ops_ = nullptr;
    std::uint32_t clear_ = 0;
    bool skipClear_ = false;
    // The ForEach being run (read by the workers).
    const std::function<void(std::size_t)>* forEachJob_ = nullptr;
    std::size_t forEachCount_ = 0;
    std::atomic<std::size_t> forEachNext_{0};

    Job job_ = nullptr;

    std::vector<std::thread> workers_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::uint64_t generation_ = 0;
    int pending_ = 0;
    bool quit_ = false;
};

}  // namespace dressup::sdl
