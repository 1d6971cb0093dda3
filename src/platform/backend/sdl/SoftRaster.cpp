/*
 * Draws a list of raster ops into a 32-bit frame on the CPU, split into horizontal bands that
 * several threads fill at once. Images are stored with premultiplied colour, alpha in the top
 * byte, and only the visible span of each row; ImageFromRgba and ResampleImage build them and
 * AnalyseSpans adds runs that tell copying from blending. Draw makes room for the mask planes and
 * passes a band job to RunOnAll, and each thread then runs the whole list on its own rows in
 * DrawBand. Draw and ForEach share one job slot and one worker count, so they must not overlap or
 * be called from inside a job.
 */
#include "platform/backend/sdl/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

namespace dressup::sdl {
namespace {

// Mask shapes count where their alpha is above this (0..255): soft edges of a mask sprite
// would otherwise leave a faint halo of the masked picture.
constexpr std::uint32_t kMaskAlphaCutoff = 25;

// Blends s over d two channels at a time; adding 0x80 and folding the high byte back in gives a
// rounded division by 255. Half red 0x80800000 over blue 0xFF0000FF has inv 127, leaves 0x7F of
// blue and of alpha, and gives 0xFF80007F. Both colours must be premultiplied: a channel above its
// alpha could carry into its neighbour in the final sum.
inline std::uint32_t Over(std::uint32_t s, std::uint32_t d) {
    const std::uint32_t inv = 255 - (s >> 24);
    std::uint32_t rb = (d & 0xFF00FFu) * inv + 0x800080u;
    rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
    std::uint32_t ag = ((d >> 8) & 0xFF00FFu) * inv + 0x800080u;
    ag = (ag + ((ag >> 8) & 0xFF00FFu)) & 0xFF00FF00u;
    return s + (rb | ag);
}

inline bool IsIdentityTint(const RasterOp& op) {
    return op.tr == 256 && op.tg == 256 && op.tb == 256 && op.ta == 256;
}

// A factor of 256 leaves a channel alone and 128 turns 255 into 127. Alpha's factor is not applied
// to the colours here, so tr, tg and tb must already include it for the result to stay
// premultiplied.
inline std::uint32_t Tinted(std::uint32_t s, const RasterOp& op) {
    const std::uint32_t a = ((s >> 24) * op.ta) >> 8;
    const std::uint32_t r = (((s >> 16) & 255u) * op.tr) >> 8;
    const std::uint32_t g = (((s >> 8) & 255u) * op.tg) >> 8;
    const std::uint32_t b = ((s & 255u) * op.tb) >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

inline int ClampInt(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Narrows [xs, xe) to the pixels whose f(x) = f0 + k * x lies in [lo, hi).
inline void NarrowSpan(float lo, float hi, float f0, float k, int& xs, int& xe) {
    // With almost no slope the value is the same along the row, so the span stays whole or becomes
    // empty, and the division below is avoided.
    if (std::fabs(k) < 1e-9f) {
        if (!(f0 >= lo && f0 < hi)) xe = xs;
        return;
    }
    // With lo 0, hi 1, f0 -0.25 and k 0.1 the crossings are 2.5 and 12.5, giving pixels 3 to 12:
    // f(3) is 0.05 and f(12) is 0.95. A negative k swaps the crossings.
    float t1 = (lo - f0) / k, t2 = (hi - f0) / k;
    if (t1 > t2) std::swap(t1, t2);
    // Converting a float too large for int is undefined, so the crossings are limited first.
    t1 = std::clamp(t1, -1e6f, 1e6f);
    t2 = std::clamp(t2, -1e6f, 1e6f);
    xs = std::max(xs, static_cast<int>(std::ceil(t1)));
    xe = std::min(xe, static_cast<int>(std::ceil(t2)));
}

// Visits the pixels of row y (within [xa, xb)) that the op's quad covers, with the texel each
// one samples (nearest): fn(x, ix, iy).
template <class Fn>
inline void ScanRow(const RasterOp& op, int y, int xa, int xb, Fn&& fn) {
    const Affine2& I = op.inverse;
    // Pixels are sampled at their centres; the half pixel in x is folded into uBase and vBase, so
    // both are linear in the whole number x.
    const float cy = static_cast<float>(y) + 0.5f;
    const float uBase = I.c * cy + I.tx + I.a * 0.5f;
    const float vBase = I.d * cy + I.ty + I.b * 0.5f;
    int xs = xa, xe = xb;
    // Narrowing by both axes leaves exactly the covered pixels, so the loop below needs no test
    // for coverage.
    NarrowSpan(op.u0, op.u1, uBase, I.a, xs, xe);
    NarrowSpan(op.v0, op.v1, vBase, I.b, xs, xe);
    if (xs >= xe) return;
    // The texels the source rectangle touches, at least one per axis: sx 2.5 with sw 3 gives 2 to
    // 5. Clamping to them keeps the rounding that builds up in tu and tv from reading a
    // neighbouring sprite.
    const int ix0 = static_cast<int>(std::floor(op.sx));
    const int iy0 = static_cast<int>(std::floor(op.sy));
    const int ix1 = std::max(ix0, static_cast<int>(std::ceil(op.sx + op.sw)) - 1);
    const int iy1 = std::max(iy0, static_cast<int>(std::ceil(op.sy + op.sh)) - 1);
    // The start depends only on the row and its x limits, not on the band, so the picture is the
    // same for any number of threads.
    float tu = op.sx + op.sw * (uBase + I.a * static_cast<float>(xs));
    float tv = op.sy + op.sh * (vBase + I.b * static_cast<float>(xs));
    const float du = op.sw * I.a, dv = op.sh * I.b;
    for (int x = xs; x < xe; ++x, tu += du, tv += dv) {
        fn(x, ClampInt(static_cast<int>(tu), ix0, ix1), ClampInt(static_cast<int>(tv), iy0, iy1));
    }
}

}  // namespace

std::uint32_t TintPixel(std::uint32_t pixel, const RasterOp& op) { return Tinted(pixel, op); }

void PixelImage::Analyse() {
    // Packs a full picture in place: pixels must hold width * height values on entry and holds
    // just the visible spans on return. A fully transparent row gets first and end equal to width
    // and takes no room.
    const std::size_t rows = static_cast<std::size_t>(std::max(height, 0));
    rowFirst.assign(rows, 0);
    rowEnd.assign(rows, 0);
    rowBase.assign(rows, 0);
    std::size_t packed = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* row = pixels.data() + static_cast<std::size_t>(y) * width;
        int first = 0, end = width;
        while (first < end && (row[first] >> 24) == 0) ++first;
        while (end > first && (row[end - 1] >> 24) == 0) --end;
        // Columns are kept in 16 bits, so a width must not exceed 65535.
        rowFirst[y] = static_cast<std::uint16_t>(first);
        rowEnd[y] = static_cast<std::uint16_t>(end);
        // Chosen so that pixels[rowBase + x] is column x. A row packed at 10 that starts at column
        // 3 has base 7; the base is negative when a row begins further right than the pixels
        // stored before it.
        rowBase[y] = static_cast<std::ptrdiff_t>(packed) - first;
        // Packing moves pixels only towards the front, never over a row still to be read.
        if (end > first) std::memmove(pixels.data() + packed, row + first, static_cast<std::size_t>(end - first) * 4);
        packed += static_cast<std::size_t>(end - first);
    }
    pixels.resize(packed);
    pixels.shrink_to_fit();
    AnalyseSpans();
}

void PixelImage::AnalyseSpans() {
    // Gaps shorter than this are blended through (cheaper than another run); opaque stretches
    // shorter than this are blended too.
    constexpr int kMinGap = 8, kMinCopy = 4;
    // Needs the row spans and packed pixels to be final. Cuts each row into runs to copy or to
    // blend and leaves out long transparent gaps. A row of 5 opaque, 3 clear and 2 opaque pixels
    // becomes an opaque run 0 to 5 and one blended run 5 to 10, since the short gap and the short
    // stretch are both blended and then joined.
    const std::size_t rows = static_cast<std::size_t>(std::max(height, 0));
    rowOpaque.assign(rows, 0);
    runs.clear();
    rowRuns.assign(rows + 1, 0);
    opaque = !empty();
    for (int y = 0; y < height; ++y) {
        rowRuns[y] = static_cast<std::uint32_t>(runs.size());
        const int first = rowFirst[y], end = rowEnd[y];
        const std::uint32_t* px = pixels.data();
        const std::ptrdiff_t base = rowBase[y];
        const auto alpha = [&](int x) { return px[base + x] >> 24; };
        const auto add = [&](int s, int e, bool solid) {
            // The size test makes sure the last run belongs to this row; without it a run could be
            // joined to the end of the row above.
            if (!solid && !runs.empty() && static_cast<std::size_t>(rowRuns[y]) < runs.size() && !runs.back().opaque &&
                runs.back().end == s) {
                runs.back().end = static_cast<std::uint16_t>(e);  // blended runs side by side: one
                return;
            }
            runs.push_back({static_cast<std::uint16_t>(s), static_cast<std::uint16_t>(e), solid});
        };
        bool rowSolid = first < end;
        for (int x = first; x < end;) {
            const std::uint32_t a = alpha(x);
            const int s = x;
            if (a == 0) {
                while (x < end && alpha(x) == 0) ++x;
                // A longer gap adds no run at all, so drawing jumps over it.
                if (x - s < kMinGap) add(s, x, false);
                rowSolid = false;
            } else if (a == 255) {
                while (x < end && alpha(x) == 255) ++x;
                add(s, x, x - s >= kMinCopy);
            } else {
                while (x < end && alpha(x) != 0 && alpha(x) != 255) ++x;
                add(s, x, false);
                rowSolid = false;
            }
        }
        rowOpaque[y] = rowSolid ? 1 : 0;
        // The image counts as opaque only if every row is solid from edge to edge.
        if (!(rowSolid && first == 0 && end == width)) opaque = false;
    }
    // The extra entry closes the last row, so the runs of row y are always those from rowRuns[y]
    // up to rowRuns[y + 1].
    rowRuns[rows] = static_cast<std::uint32_t>(runs.size());
}

void ImageFromRgba(const std::uint8_t* rgba, int width, int height, PixelImage& out) {
    out.width = width;
    out.height = height;
    const std::size_t rows = static_cast<std::size_t>(std::max(height, 0));
    out.rowFirst.assign(rows, 0);
    out.rowEnd.assign(rows, 0);
    out.rowBase.assign(rows, 0);
    // Spans from the alpha bytes first, so only the visible pixels are ever stored.
    std::size_t packed = 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * width * 4;
        int first = 0, end = width;
        while (first < end && row[first * 4 + 3] == 0) ++first;
        while (end > first && row[(end - 1) * 4 + 3] == 0) --end;
        out.rowFirst[y] = static_cast<std::uint16_t>(first);
        out.rowEnd[y] = static_cast<std::uint16_t>(end);
        out.rowBase[y] = static_cast<std::ptrdiff_t>(packed) - first;
        packed += static_cast<std::size_t>(end - first);
    }
    // The first pass has counted the visible pixels, so the buffer is allocated once at its final
    // size.
    out.pixels.resize(packed);
    std::uint32_t* dst = out.pixels.data();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = rgba + (static_cast<std::size_t>(y) * width + out.rowFirst[y]) * 4;
        for (int x = out.rowFirst[y]; x < out.rowEnd[y]; ++x, p += 4) {
            const std::uint32_t a = p[3];
            // Premultiplies with rounding: 200 at alpha 128 gives 25727 / 255 = 100. A colour of
            // 255 gives exactly the alpha, so no channel ends up above it, as Over requires.
            const std::uint32_t r = (p[0] * a + 127) / 255, g = (p[1] * a + 127) / 255, b = (p[2] * a + 127) / 255;
            *dst++ = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    out.AnalyseSpans();
}

namespace {
// One source row or column and its share in an output pixel; the shares of one output pixel add up
// to about 1.
struct Tap {
    int index;
    float weight;
};

// For each output index, the source indices and weights along one axis.
void BuildTaps(int srcStart, int srcLen, int dstLen, std::vector<int>& offsets, std::vector<Tap>& taps) {
    // The taps of output i are those from offsets[i] up to offsets[i + 1], which is why there is
    // one offset more than outputs. Both lengths must be above zero.
    offsets.assign(static_cast<std::size_t>(dstLen) + 1, 0);
    taps.clear();
    const float scale = static_cast<float>(srcLen) / static_cast<float>(dstLen);
    for (int i = 0; i < dstLen; ++i) {
        offsets[i] = static_cast<int>(taps.size());
        // Shrinking averages the stretch of source each output covers. From 3 to 2, output 0
        // covers 0 to 1.5 and takes 2/3 of source 0 and 1/3 of source 1.
        if (scale > 1.0f) {
            const float lo = static_cast<float>(i) * scale, hi = static_cast<float>(i + 1) * scale;
            for (int j = static_cast<int>(lo); j < srcLen && static_cast<float>(j) < hi; ++j) {
                const float w = std::min(hi, static_cast<float>(j) + 1.0f) - std::max(lo, static_cast<float>(j));
                if (w > 0) taps.push_back({srcStart + j, w / scale});
            }
        } else {
            // Enlarging blends the two nearest source centres. From 2 to 4, output 1 lies at 0.25
            // and takes 3/4 of source 0 and 1/4 of source 1. Output 0 lies at -0.25, and clamping
            // gives both its taps to source 0, so the edge is repeated. At equal size the weights
            // are 1 and 0.
            const float centre = (static_cast<float>(i) + 0.5f) * scale - 0.5f;
            const int j0 = static_cast<int>(std::floor(centre));
            const float t = centre - static_cast<float>(j0);
            taps.push_back({srcStart + ClampInt(j0, 0, srcLen - 1), 1 - t});
            taps.push_back({srcStart + ClampInt(j0 + 1, 0, srcLen - 1), t});
        }
    }
    offsets[dstLen] = static_cast<int>(taps.size());
}
}  // namespace

void ResampleImage(const PixelImage& src, int sx, int sy, int sw, int sh, int w, int h, PixelImage& out) {
    // The source and the output must be different images, because the output is cleared before the
    // source is read.
    out.width = std::max(w, 0);
    out.height = std::max(h, 0);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    // The corner is limited before the size, since the room left for the size depends on it.
    sx = ClampInt(sx, 0, src.width);
    sy = ClampInt(sy, 0, src.height);
    sw = ClampInt(sw, 0, src.width - sx);
    sh = ClampInt(sh, 0, src.height - sy);
    if (out.empty() || sw <= 0 || sh <= 0) {
        // An empty source rectangle gives a transparent picture of the asked size; it is still
        // analysed so that its row tables exist.
        out.Analyse();
        return;
    }
    std::vector<int> xo, yo;
    std::vector<Tap> xt, yt;
    BuildTaps(sx, sw, out.width, xo, xt);
    BuildTaps(sy, sh, out.height, yo, yt);
    // Horizontal pass over the source rows, then vertical into the output. Each output row
    // needs a run of consecutive source rows, and the runs only move down, so the filtered rows
    // live in a ring of that many: a big picture shrunk costs a few rows, not a float copy of
    // itself.
    int ring = 1;
    for (int y = 0; y < out.height; ++y) ring = std::max(ring, yo[y + 1] - yo[y]);
    const std::size_t rowFloats = static_cast<std::size_t>(out.width) * 4;
    std::vector<float> mid(static_cast<std::size_t>(ring) * rowFloats);
    std::vector<int> held(static_cast<std::size_t>(ring), -1);  // the source row in each slot
    const auto filtered = [&](int srcRow) -> const float* {
        // The rows one output needs are consecutive and no more than ring, so they fall in
        // different slots and none overwrites another still in use.
        const std::size_t slot = static_cast<std::size_t>((srcRow - sy) % ring);
        float* m = mid.data() + slot * rowFloats;
        // Neighbouring output rows often share source rows, above all when enlarging; a row still
        // held is not filtered again.
        if (held[slot] == srcRow) return m;
        held[slot] = srcRow;
        for (int x = 0; x < out.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = xo[x]; k < xo[x + 1]; ++k) {
                const std::uint32_t p = src.At(xt[k].index, srcRow);
                acc[0] += xt[k].weight * static_cast<float>(p >> 24);
                acc[1] += xt[k].weight * static_cast<float>((p >> 16) & 255u);
                acc[2] += xt[k].weight * static_cast<float>((p >> 8) & 255u);
                acc[3] += xt[k].weight * static_cast<float>(p & 255u);
            }
            std::memcpy(m + static_cast<std::ptrdiff_t>(x) * 4, acc, sizeof acc);
        }
        return m;
    };
    std::vector<const float*> taps(static_cast<std::size_t>(ring));
    for (int y = 0; y < out.height; ++y) {
        const int first = yo[y], count = yo[y + 1] - first;
        for (int k = 0; k < count; ++k) taps[static_cast<std::size_t>(k)] = filtered(yt[first + k].index);
        for (int x = 0; x < out.width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (int k = 0; k < count; ++k) {
                const float* m = taps[static_cast<std::size_t>(k)] + static_cast<std::ptrdiff_t>(x) * 4;
                for (int c = 0; c < 4; ++c) acc[c] += yt[first + k].weight * m[c];
            }
            std::uint32_t ch[4];
            // Adding a half before the cut to an integer rounds to nearest, and the clamp absorbs
            // float error at both ends.
            for (int c = 0; c < 4; ++c) ch[c] = static_cast<std::uint32_t>(std::clamp(acc[c] + 0.5f, 0.0f, 255.0f));
            // Float error could lift a colour just above its alpha, which would break the
            // premultiplied form Over depends on.
            for (int c = 1; c < 4; ++c) ch[c] = std::min(ch[c], ch[0]);
            out.pixels[static_cast<std::size_t>(y) * out.width + x] = (ch[0] << 24) | (ch[1] << 16) | (ch[2] << 8) | ch[3];
        }
    }
    out.Analyse();
}

int SoftRaster::DefaultThreads() { return std::clamp(UsableCpus(), 1, 8); }

int SoftRaster::UsableCpus() {
    int cpus = 0;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // The hardware count ignores `taskset`: a run pinned to one core would start 8 threads there.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) cpus = CPU_COUNT(&set);
#endif
    // Reached off Linux or when the affinity call fails. hardware_concurrency may itself return 0,
    // hence the floor of 1.
    if (cpus <= 0) cpus = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(cpus, 1);
}

SoftRaster::SoftRaster(int threads) {
    if (threads <= 0) threads = DefaultThreads();
    // The calling thread does share 0, so workers start at index 1: four threads mean three
    // workers, and one thread means none.
    for (int i = 1; i < threads; ++i) workers_.emplace_back([this, i] { WorkerLoop(i); });
}

SoftRaster::~SoftRaster() {
    {
        // The flag is set under the mutex so that a worker about to wait cannot miss it and hang
        // the joins.
        std::lock_guard<std::mutex> lock(mutex_);
        quit_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : workers_) t.join();
}

void SoftRaster::Resize(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    // An unchanged size keeps the frame's contents; a new size clears them.
    if (width == width_ && height == height_) return;
    width_ = width;
    height_ = height;
    frame_.assign(static_cast<std::size_t>(width) * height, 0);
    // Planes are (re)made at the new size by the next frame that uses a mask.
    std::vector<std::uint8_t>().swap(masks_);
}

// Runs the job once on every thread and returns when all are finished, so what a job points to may
// live on the caller's stack. Waiting for pending_ to reach zero also means no worker can miss a
// generation.
void SoftRaster::RunOnAll(Job job) {
    // Written before the generation changes under the mutex, so a worker that sees the new
    // generation also sees this job.
    job_ = job;
    const int count = threads();
    if (count > 1) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            ++generation_;
            pending_ = count - 1;
        }
        wake_.notify_all();
    }
    job(*this, 0, count);
    if (count > 1) {
        std::unique_lock<std::mutex> lock(mutex_);
        done_.wait(lock, [this] { return pending_ == 0; });
    }
    job_ = nullptr;
}

void SoftRaster::Draw(std::uint32_t clear, const std::vector<RasterOp>& ops, bool skipClear) {
    // Planes up to the highest slot this frame writes; most frames use none or one.
    int slots = 0;
    for (const RasterOp& op : ops)
        if (op.kind == RasterOp::Kind::MaskBegin && op.writeSlot >= 0 && op.writeSlot < kMaskSlots)
            slots = std::max(slots, op.writeSlot + 1);
    const std::size_t plane = static_cast<std::size_t>(width_) * height_;
    // Must happen before the workers start, as growing moves the planes. They are not shrunk for a
    // frame that needs fewer, which saves allocating them again.
    if (masks_.size() < plane * slots) masks_.resize(plane * slots, 0);
    ops_ = &ops;
    clear_ = clear;
    skipClear_ = skipClear;
    // Multiplying before dividing makes the bands meet exactly: 100 rows on 3 threads are 0 to 33,
    // 33 to 66 and 66 to 100.
    RunOnAll([](SoftRaster& self, int index, int count) {
        self.DrawBand(self.height_ * index / count, self.height_ * (index + 1) / count);
    });
    ops_ = nullptr;
}

void SoftRaster::ForEach(std::size_t count, const std::function<void(std::size_t)>& job) {
    if (count == 0) return;
    forEachJob_ = &job;
    forEachCount_ = count;
    // Threads take the next index from this counter, so each index runs once and uneven jobs
    // spread themselves. The order is not fixed, and the job must cope with running on several
    // threads at once.
    forEachNext_.store(0);
    RunOnAll([](SoftRaster& self, int, int) {
        for (std::size_t i = self.forEachNext_++; i < self.forEachCount_; i = self.forEachNext_++) (*self.forEachJob_)(i);
    });
    forEachJob_ = nullptr;
}

void SoftRaster::WorkerLoop(int index) {
    std::uint64_t seen = 0;
    for (;;) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Comparing with the last generation seen runs each job once per worker, even when the
        // wake-up is spurious or comes before the wait.
        wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
        if (quit_) return;
        seen = generation_;
        const Job job = job_;
        lock.unlock();
        job(*this, index, threads());
        lock.lock();
        // The last worker to finish wakes the thread waiting in RunOnAll.
        if (--pending_ == 0) done_.notify_one();
    }
}

// Touches only its own rows of the frame and the planes, so bands need no locks. Each band runs
// all ops in list order, which keeps later ops on top and means the mask rows a band reads are
// those it has itself already written.
void SoftRaster::DrawBand(int bandY0, int bandY1) {
    const std::size_t W = static_cast<std::size_t>(width_);
    if (!skipClear_) std::fill(frame_.begin() + bandY0 * W, frame_.begin() + bandY1 * W, clear_);
    const std::size_t plane = W * height_;
    for (const RasterOp& op : *ops_) {
        const int ya = std::max(op.y0, bandY0), yb = std::min(op.y1, bandY1);
        const int xa = std::max(op.x0, 0), xb = std::min(op.x1, width_);
        // Nothing to undo here: every drawing op names its mask slot itself.
        if (op.kind == RasterOp::Kind::MaskEnd) continue;
        if (op.kind == RasterOp::Kind::MaskBegin) {
            if (op.writeSlot < 0 || (op.writeSlot + 1) * plane > masks_.size()) continue;
            std::uint8_t* m = masks_.data() + plane * op.writeSlot;
            // Clears the band's full width, not just the op's rectangle, so that no coverage from
            // an earlier mask remains. It comes before the image test, so a mask without an image
            // covers nothing; addToMask skips it to join several shapes.
            if (!op.addToMask) std::fill(m + bandY0 * W, m + bandY1 * W, std::uint8_t{0});
            if (!op.image || op.image->empty()) continue;
            const PixelImage& img = *op.image;
            for (int y = ya; y < yb; ++y) {
                std::uint8_t* mrow = m + y * W;
                ScanRow(op, y, xa, xb, [&](int x, int ix, int iy) {
                    if ((img.At(ix, iy) >> 24) > kMaskAlphaCutoff) mrow[x] = 255;
                });
            }
            continue;
        }
        if (ya >= yb || xa >= xb) continue;
        // A slot with no plane leaves mask null, and the op is then drawn unmasked.
        const bool hasPlane = op.maskSlot >= 0 && (op.maskSlot + 1) * plane <= masks_.size();
        const std::uint8_t* mask = hasPlane ? masks_.data() + plane * op.maskSlot : nullptr;
        // A pixel is hidden when its coverage is the wrong way round for the op.
        const bool hideCovered = op.outsideMask;
        if (op.kind == RasterOp::Kind::Solid) {
            const std::uint32_t c = op.solid;
            if ((c >> 24) == 0) continue;
            const bool opaqueColour = (c >> 24) == 255;
            for (int y = ya; y < yb; ++y) {
                std::uint32_t* row = frame_.data() + y * W;
                const std::uint8_t* mrow = mask ? mask + y * W : nullptr;
                ScanRow(op, y, xa, xb, [&](int x, int, int) {
                    // For an inside op hideCovered is false, so a zero mask byte matches and the
                    // pixel is skipped; for an outside op the covered pixels are skipped.
                    if (mrow && (mrow[x] != 0) == hideCovered) return;
                    row[x] = opaqueColour ? c : Over(c, row[x]);
                });
            }
            continue;
        }
        if (!op.image || op.image->empty()) continue;
        const PixelImage& img = *op.image;
        const bool plain = IsIdentityTint(op);
        if (op.blit) {
            for (int y = ya; y < yb; ++y) {
                const int iy = y - op.blitDy;
                if (iy < 0 || iy >= img.height) continue;
                // The clip is moved into image columns: with blitDx -5 and xa 0, drawing starts at
                // column 5. Limiting it to the row's span keeps base + i inside the packed pixels.
                int s = std::max(xa - op.blitDx, static_cast<int>(img.rowFirst[iy]));
                int e = std::min(xb - op.blitDx, static_cast<int>(img.rowEnd[iy]));
                s = std::max(s, 0);
                e = std::min(e, img.width);
                if (s >= e) continue;
                // Indices s..e lie in the row's span: src + base + i is inside the packed pixels.
                const std::uint32_t* src = img.pixels.data();
                const std::ptrdiff_t base = img.rowBase[iy];
                // Shifted so that one index, the image column, serves source, frame and mask
                // alike.
                std::uint32_t* dst = frame_.data() + y * W + op.blitDx;
                const std::uint8_t* mrow = mask ? mask + y * W + op.blitDx : nullptr;
                const PixelImage::Run* run = img.runs.data() + img.rowRuns[iy];
                const PixelImage::Run* runEnd = img.runs.data() + img.rowRuns[iy + 1];
                for (; run != runEnd; ++run) {
                    const int rs = std::max(s, static_cast<int>(run->first));
                    const int re = std::min(e, static_cast<int>(run->end));
                    if (rs >= re) continue;
                    // A plain copy is right only without tint or mask, as a tint can make opaque
                    // pixels translucent and a mask can hide some of them.
                    if (run->opaque && plain && !mrow) {
                        std::memcpy(dst + rs, src + (base + rs), static_cast<std::size_t>(re - rs) * sizeof(std::uint32_t));
                        continue;
                    }
                    for (int i = rs; i < re; ++i) {
                        if (mrow && (mrow[i] != 0) == hideCovered) continue;
                        std::uint32_t p = src[base + i];
                        if (!plain) p = Tinted(p, op);
                        // Tested after the tint, which may have changed the alpha: full alpha
                        // overwrites, zero leaves the frame alone, the rest is blended.
                        const std::uint32_t a = p >> 24;
                        if (a == 255) dst[i] = p;
                        else if (a) dst[i] = Over(p, dst[i]);
                    }
                }
            }
            continue;
        }
        // The path for scaled, turned or otherwise transformed images, with one nearest texel per
        // covered pixel.
        for (int y = ya; y < yb; ++y) {
            std::uint32_t* row = frame_.data() + y * W;
            const std::uint8_t* mrow = mask ? mask + y * W : nullptr;
            ScanRow(op, y, xa, xb, [&](int x, int ix, int iy) {
                if (mrow && (mrow[x] != 0) == hideCovered) return;
                std::uint32_t p = img.At(ix, iy);
                if (!plain) p = Tinted(p, op);
                const std::uint32_t a = p >> 24;
                if (a == 255) row[x] = p;
                else if (a) row[x] = Over(p, row[x]);
            });
        }
    }
}

}  // namespace dressup::sdl
