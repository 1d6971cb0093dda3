/*
 * Turns a DrawList into RasterOps and hands them to the SoftRaster in one go. Paint frees old
 * pictures after a scene change, readies missing textures, then walks the commands in order,
 * resolving mask ids to slots and using resized or tinted copies where those have proved steady.
 * The ops hold bare pointers into the picture stores, so releases and swaps come before the walk
 * and the eviction of copies after Draw. TextureImages shares a queue with one worker thread under
 * a mutex, while a once flag and a ready flag per picture pass finished pixels between threads.
 */
#include "platform/backend/sdl/FramePainter.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/core/Log.h"
#include "platform/data/ImageFile.h"

namespace dressup::sdl {
namespace {

// Texture ids are kept in 32 bits, so a text key raised by 2^40 cannot equal one of them in the
// shared copy maps.
constexpr std::uint64_t kTextKeyBase = 1ull << 40;  // scaled copies of texts vs of textures
// All counted in painted frames, not in time, so nothing ages while no frame is painted.
constexpr std::uint64_t kEvictEvery = 120, kScaledKeepFrames = 240, kTextKeepFrames = 600;
// Larger targets are sampled directly; at four bytes a pixel a copy of this size already takes 64
// MiB.
constexpr long kMaxScaledPixels = 4096L * 4096L;

// Runs from 0 to 256 rather than 255, so that 256 means exactly unchanged, which the tests for an
// untinted picture rely on; 0.5 gives 128.
std::uint16_t Factor(float v) { return static_cast<std::uint16_t>(std::lround(Clamp01(v) * 256.0f)); }

// Packs alpha into the top byte, then red, green and blue, each multiplied by alpha before
// rounding: white at alpha 0.5 becomes 0x80808080, as 127.5 rounds to 128.
std::uint32_t Premultiplied(const Color& c) {
    const float a = Clamp01(c.a);
    const auto ch = [&](float v) { return static_cast<std::uint32_t>(std::lround(Clamp01(v) * a * 255.0f)); };
    return (static_cast<std::uint32_t>(std::lround(a * 255.0f)) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
}

// Allows a thousandth of float error, and sets `out` to the nearest whole number even when the
// answer is false.
bool NearInt(float v, long& out) {
    out = std::lround(v);
    return std::fabs(v - static_cast<float>(out)) < 1e-3f;
}

// Pixel bounds with x1 and y1 exclusive, as in RasterOp, so a box with x0 >= x1 is empty.
struct Box {
    int x0, y0, x1, y1;
};

// Bounds of the part of the unit square between (u0, v0) and (u1, v1) once mapped by `t`. They are
// rounded outward to take in partly covered pixels: 10.2 to 20.1 becomes 10 to 21. The clamp keeps
// far-off values within what an int can hold.
Box QuadBox(const Affine2& t, float u0, float u1, float v0, float v1) {
    const Rect b = MappedBounds(t, {u0, v0, u1 - u0, v1 - v0});
    const auto lo = [](float v) { return static_cast<int>(std::floor(std::clamp(v, -1e6f, 1e6f))); };
    const auto hi = [](float v) { return static_cast<int>(std::ceil(std::clamp(v, -1e6f, 1e6f))); };
    return {lo(b.x), lo(b.y), hi(b.x + b.width), hi(b.y + b.height)};
}

// Narrows the op's box to the command's clip and then to the frame; the result may be empty, which
// callers test for. The far edge is rounded as a sum, so clips sharing an edge meet without a gap:
// x 0.4 with width 10.2 ends at 11, not 10.
void ClipBox(RasterOp& op, const DrawCommand& cmd, int width, int height) {
    if (cmd.clip) {
        op.x0 = std::max(op.x0, static_cast<int>(std::lround(cmd.clipRect.x)));
        op.y0 = std::max(op.y0, static_cast<int>(std::lround(cmd.clipRect.y)));
        op.x1 = std::min(op.x1, static_cast<int>(std::lround(cmd.clipRect.x + cmd.clipRect.width)));
        op.y1 = std::min(op.y1, static_cast<int>(std::lround(cmd.clipRect.y + cmd.clipRect.height)));
    }
    op.x0 = std::max(op.x0, 0);
    op.y0 = std::max(op.y0, 0);
    op.x1 = std::min(op.x1, width);
    op.y1 = std::min(op.y1, height);
}

// How many times smaller a side a picture drawn at most at `scale` may be kept (0: not known).
int ShrinkFor(float scale) {
    // Written as a negated test so that NaN, like the unset scale 0, keeps the full size.
    if (!(scale > 0)) return 1;
    // Rounded down so the kept picture still has enough pixels: a scale of 0.3 gives 3, not 4. The
    // small addend stops float error from turning an exact quarter into 3.
    return std::clamp(static_cast<int>(std::floor(1.0f / scale + 1e-3f)), 1, kMaxShrink);
}

// Screen pixels per texture pixel of an image command (the larger side).
float DrawnScale(const DrawCommand& cmd) {
    const float sw = cmd.source.width > 0 ? cmd.source.width : static_cast<float>(cmd.texture->width());
    const float sh = cmd.source.height > 0 ? cmd.source.height : static_cast<float>(cmd.texture->height());
    if (!(sw > 0) || !(sh > 0)) return 1;
    const Affine2& t = cmd.transform;
    // The lengths of the transform's two axes are the drawn width and height, whatever the
    // rotation. A 256x256 source drawn 64 wide and 128 high gives 0.5, the side that needs more
    // pixels.
    return std::max(std::hypot(t.a, t.b) / sw, std::hypot(t.c, t.d) / sh);
}

// A source rectangle in texture pixels, in the pixels of its image kept `shrink` times smaller;
// an edge on the texture's edge stays on the image's, whose sides were rounded up.
Rect StoredSource(Rect s, const Texture& texture, const PixelImage& image, int shrink) {
    // An empty rectangle is passed on unchanged because the users of the result read it as the
    // whole picture.
    if (shrink <= 1 || s.width <= 0 || s.height <= 0) return s;
    const float k = static_cast<float>(shrink);
    const float tw = static_cast<float>(texture.width()), th = static_cast<float>(texture.height());
    // A texture 101 wide kept at half size is 51 wide. A source reaching its right edge must end
    // at 51; plain division would give 50.5 and lose half of the last column.
    const float x1 = s.x + s.width >= tw - 1e-3f ? static_cast<float>(image.width) : (s.x + s.width) / k;
    const float y1 = s.y + s.height >= th - 1e-3f ? static_cast<float>(image.height) : (s.y + s.height) / k;
    return {s.x / k, s.y / k, x1 - s.x / k, y1 - s.y / k};
}

void FillRange(const DrawCommand& cmd, RasterOp& op) {
    const float fill = Clamp01(cmd.fillAmount);
    op.u0 = 0, op.u1 = 1, op.v0 = 0, op.v1 = 1;
    if (fill < 1) {
        if (cmd.fillHorizontal) op.u1 = fill;
        else op.v0 = 1 - fill;
    }
}

}  // namespace

// Stretches the unit square to the text's size and shifts it about the anchor before the command's
// transform applies. Halves are floored to keep the offset on a whole text pixel: a centred text
// 15 wide starts at -7.
Affine2 TextQuad(const DrawCommand& cmd, int textWidth, int textHeight) {
    const float w = static_cast<float>(textWidth), h = static_cast<float>(textHeight);
    const float ox = cmd.alignment < 0 ? 0.0f : (cmd.alignment > 0 ? -w : -std::floor(w / 2));
    const float oy = -std::floor(h / 2);
    return cmd.transform * Affine2{w, 0, 0, h, ox, oy};
}

// The worker holds pointers to entries, so it has to be joined before they are destroyed. A
// conversion under way is finished first; what still waits in the queue is dropped.
TextureImages::~TextureImages() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake between testing
        // its condition and going to sleep.
        std::lock_guard<std::mutex> lock(queueMutex_);
        stop_ = true;
    }
    queueWake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

// Finds or makes the entry and stamps it with the current scene. The stamp is what ReleaseUnused
// goes by, so merely asking for a texture counts as using it.
TextureImages::Entry& TextureImages::EntryFor(const Texture& texture) {
    auto it = images_.find(texture.id());
    if (it != images_.end()) {
        it->second->scene = scene_;
        return *it->second;
    }
    auto entry = std::make_unique<Entry>();
    entry->texture = &texture;
    entry->scene = scene_;
    Entry& out = *entry;
    // The map owns entries through pointers, so their addresses survive its growth; the queue, the
    // batch and the worker depend on that.
    images_.emplace(texture.id(), std::move(entry));
    return out;
}

// The painting thread, a pool thread and the worker may all arrive here for one entry: the first
// converts and the others wait for it. A texture that yields no pixels is still marked ready, with
// an empty image, so it is not decoded again each frame.
void TextureImages::Convert(Entry& entry) {
    std::call_once(entry.once, [&] {
        const Texture& texture = *entry.texture;
        int shrink = ShrinkFor(entry.drawnScale);
        std::vector<std::uint8_t> rgba = texture.TakePixels(shrink);
        const auto bytesAt = [&](int k) {
            return static_cast<std::size_t>(std::max(ShrunkSide(texture.width(), k), 0)) *
                   static_cast<std::size_t>(std::max(ShrunkSide(texture.height(), k), 0)) * 4;
        };
        // The byte count tells which size came back. For a 100x60 texture at shrink 2, 6000 bytes
        // are the 50x30 picture; any other count is checked below against the full 24000.
        if (shrink > 1 && rgba.size() != bytesAt(shrink)) shrink = 1;  // no file to shrink: full size
        if (!rgba.empty() && rgba.size() == bytesAt(shrink)) {
            ImageFromRgba(rgba.data(), ShrunkSide(texture.width(), shrink), ShrunkSide(texture.height(), shrink),
                          entry.image);
            entry.shrink = shrink;
            ++uploads_;
        } else if (!rgba.empty()) {
            Log::Error("Texture " + texture.source() + ": pixel data does not match its size; drawn as nothing");
        }
        // Stored last, with release order: a thread that reads true with acquire then sees the
        // finished image and shrink without taking a lock.
        entry.ready.store(true, std::memory_order_release);
    });
}

const PixelImage& TextureImages::Get(const Texture& texture) {
    int shrink = 1;
    return Get(texture, shrink);
}

const PixelImage& TextureImages::Get(const Texture& texture, int& shrink) {
    Entry& entry = EntryFor(texture);
    if (!entry.ready.load(std::memory_order_acquire)) Convert(entry);
    shrink = entry.shrink;
    // The reference points into the entry, so it ends when ReleaseUnused erases that entry or
    // NoteDrawn replaces it.
    return entry.image;
}

// The queued flag alone is no proof, since it stays set once the worker is done, so the queue
// itself is searched. A picture that Get converted early can be ready and still wait there, and
// the worker will follow that pointer.
bool TextureImages::WorkerHolds(const Entry* e) const {
    return e == converting_ || (e->queued && std::find(queue_.begin(), queue_.end(), e) != queue_.end());
}

void TextureImages::Enqueue(Entry& e) {
    e.queued = true;  // stays set: a Prepare batch leaves it to the worker (Get still converts)
    queue_.push_back(&e);
    // The caller holds queueMutex_, so a newly started worker waits for it and then finds the
    // entry already in the queue.
    if (!worker_.joinable()) worker_ = std::thread([this] { BackgroundLoop(); });
    queueWake_.notify_one();
}

bool TextureImages::NoteDrawn(const DrawCommand& cmd, bool setsSize, bool& ready) {
    const Texture& texture = *cmd.texture;
    Entry& e = EntryFor(texture);
    ready = e.ready.load(std::memory_order_acquire);
    // Before conversion this is just a note and the largest one wins: draws at 0.25 and then 0.5
    // leave 0.5, so the picture is kept at half size.
    if (!ready) {
        // (One queued for the worker may be being read there.)
        if (setsSize && !e.queued) e.drawnScale = std::max(e.drawnScale, DrawnScale(cmd));
        return false;
    }
    if (e.shrink <= 1 && !e.larger) return false;  // nearly every picture: nothing to check
    const float scale = DrawnScale(cmd);
    // Too small once a kept pixel would cover more than one screen pixel. At shrink 4 a draw at
    // 0.25 gives exactly 1 and is fine; a draw at 0.5 gives 2 and asks for a larger picture.
    const bool tooSmall = e.shrink > 1 && scale * static_cast<float>(e.shrink) > 1.0f + 1e-3f;
    if (!e.larger && !tooSmall) return false;
    std::lock_guard<std::mutex> lock(queueMutex_);
    if (e.larger) {
        // The swap destroys the old entry, so the larger one must be finished and neither may be
        // within the worker's reach. Until then the smaller one goes on being drawn.
        if (!e.larger->ready.load(std::memory_order_acquire) || WorkerHolds(e.larger.get()) || WorkerHolds(&e))
            return false;
        std::unique_ptr<Entry> larger = std::move(e.larger);
        larger->scene = scene_;
        images_[texture.id()] = std::move(larger);  // the smaller one goes
        return true;
    }
    auto larger = std::make_unique<Entry>();
    larger->texture = &texture;
    larger->scene = scene_;
    // Sized for this draw alone. While it is pending no further one is queued; a still larger need
    // is noticed after the swap.
    larger->drawnScale = scale;
    Enqueue(*larger);
    e.larger = std::move(larger);
    return false;
}

bool TextureImages::IsReady(const Texture& texture) const {
    auto it = images_.find(texture.id());
    return it != images_.end() && it->second->ready.load(std::memory_order_acquire);
}

std::size_t TextureImages::bytes() const {
    std::size_t total = 0;
    for (const auto& [id, e] : images_) {
        // An entry that is not ready may be being filled by another thread, so its image must not
        // be read.
        if (!e->ready.load(std::memory_order_acquire)) continue;
        const PixelImage& im = e->image;
        // Capacity is counted rather than size because that is the memory actually held. A larger
        // picture still pending is left out.
        total += im.pixels.capacity() * sizeof(std::uint32_t) + im.runs.capacity() * sizeof(PixelImage::Run) +
                 (im.rowFirst.capacity() + im.rowEnd.capacity()) * sizeof(std::uint16_t) +
                 im.rowBase.capacity() * sizeof(std::ptrdiff_t) + im.rowOpaque.capacity() +
                 im.rowRuns.capacity() * sizeof(std::uint32_t);
    }
    return total;
}

void TextureImages::ReleaseUnused(std::vector<std::uint32_t>& released) {
    released.clear();
    std::lock_guard<std::mutex> lock(queueMutex_);
    for (auto it = images_.begin(); it != images_.end();) {
        Entry* e = it->second.get();
        // The worker may still hold one it was given; that one stays until a later change.
        const bool workerHasIt = WorkerHolds(e) || (e->larger && WorkerHolds(e->larger.get()));
        // With scene_ at 5, entries stamped 5 and 4 stay and one stamped 3 goes. The 1 is added on
        // the left because scene_ is unsigned and starts at 0, where subtracting would wrap round.
        if (e->scene + 1 >= scene_ || workerHasIt || !e->ready.load(std::memory_order_acquire)) {
            ++it;
            continue;
        }
        released.push_back(it->first);
        it = images_.erase(it);
    }
}

void TextureImages::Prepare(const std::vector<const Texture*>& textures) {
    batch_.clear();
    for (const Texture* t : textures) {
        if (!t) continue;
        Entry& e = EntryFor(*t);
        if (e.ready.load(std::memory_order_acquire) || e.queued) continue;
        // Set at once so that a texture listed twice enters the batch a single time.
        e.queued = true;
        batch_.push_back(&e);
    }
    // Largest first, so the long ones start at once and the small ones fill the gaps.
    std::sort(batch_.begin(), batch_.end(), [](const Entry* a, const Entry* b) {
        return static_cast<long>(a->texture->width()) * a->texture->height() >
               static_cast<long>(b->texture->width()) * b->texture->height();
    });
    // Each index converts a different entry and the upload counter is atomic, so the conversions
    // take no lock.
    if (pool_ && batch_.size() > 1) pool_->ForEach(batch_.size(), [this](std::size_t i) { Convert(*batch_[i]); });
    else
        for (Entry* e : batch_) Convert(*e);
    // Unlike entries given to the worker, these lose the flag again, which spares WorkerHolds a
    // search of the queue for them.
    for (Entry* e : batch_) e->queued = false;
    batch_.clear();
}

// The worker converts one picture at a time in the order queued, so those needed soonest belong at
// the front of the list.
void TextureImages::PrepareInBackground(const std::vector<const Texture*>& textures) {
    std::lock_guard<std::mutex> lock(queueMutex_);
    for (const Texture* t : textures) {
        if (!t) continue;
        Entry& e = EntryFor(*t);
        if (e.ready.load(std::memory_order_acquire) || e.queued) continue;
        Enqueue(e);
    }
}

void TextureImages::BackgroundLoop() {
    std::unique_lock<std::mutex> lock(queueMutex_);
    for (;;) {
        queueWake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
        // Tested before the queue, so shutting down does not wait for the remaining pictures.
        if (stop_) return;
        Entry* e = queue_.front();
        queue_.pop_front();
        // Set before the lock is dropped, so the entry is at no moment in neither the queue nor
        // converting_; ReleaseUnused could otherwise free it during its conversion.
        converting_ = e;
        // Decoding runs without the lock so that the painting thread can queue or release other
        // pictures meanwhile.
        lock.unlock();
        Convert(*e);
        lock.lock();
        converting_ = nullptr;
    }
}

// The fields are mixed in one after the other, so 64x32 and 32x64 hash differently. The last shift
// folds high bits into the low ones, the part that picks a slot in the candidate tables.
std::size_t FramePainter::ScaledKeyHash::operator()(const ScaledKey& k) const {
    std::uint64_t h = k.image * 0x9E3779B97F4A7C15ull;
    for (int v : {k.sx, k.sy, k.sw, k.sh, k.dw, k.dh}) h = (h ^ static_cast<std::uint64_t>(v)) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

std::size_t FramePainter::TintKeyHash::operator()(const TintKey& k) const {
    std::uint64_t h = ScaledKeyHash()(k.view);
    for (std::uint16_t v : {k.tr, k.tg, k.tb, k.ta}) h = (h ^ v) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

// textures_ keeps a pointer to raster_, which is declared before it and so is built first and
// destroyed last.
FramePainter::FramePainter(int threads) : raster_(threads), textures_(&raster_) { ops_.reserve(1024); }

// Frees nothing yet: pictures prepared between this call and the next Paint get the new scene's
// stamp and so survive the release there.
void FramePainter::SceneChanged() {
    textures_.BeginScene();
    sceneChanged_ = true;
}

template <class Gone>
void FramePainter::DropCopies(Gone gone) {
    std::erase_if(scaled_, [&](const auto& kv) { return gone(kv.first.image); });
    std::erase_if(tinted_, [&](const auto& kv) { return gone(kv.first.view.image); });
}

// Also gathers the textures without a finished image into unready_ for Prepare. One drawn twice is
// listed twice, which TextureImages::Prepare sorts out.
void FramePainter::NoteSizes(const DrawList& list, bool setsSize) {
    unready_.clear();
    for (const DrawCommand& cmd : list.commands) {
        if (!cmd.texture || (cmd.kind != DrawCommand::Kind::Image && cmd.kind != DrawCommand::Kind::MaskBegin)) continue;
        bool ready = false;
        if (textures_.NoteDrawn(cmd, setsSize, ready))
            // Their source rectangles were in the smaller one's pixels.
            DropCopies([id = cmd.texture->id()](std::uint64_t image) { return image == id; });
        if (!ready) unready_.push_back(cmd.texture);
    }
}

void FramePainter::Prepare(const DrawList& list) {
    // Frames only see that a kept picture is too small; the sizes kept are set by those who
    // prepare pictures ahead (a picture first drawn small, an item in a strip, is often drawn
    // large next, and would be converted again right then).
    NoteSizes(list, false);
    // One picture is converted where it is drawn; several (a scene's first frame) in parallel.
    if (unready_.size() > 1) textures_.Prepare(unready_);
}

const PixelImage* FramePainter::Scaled(std::uint64_t imageKey, const PixelImage& base, int sx, int sy, int sw, int sh,
                                       int dw, int dh) {
    const ScaledKey key{imageKey, sx, sy, sw, sh, dw, dh};
    auto it = scaled_.find(key);
    if (it != scaled_.end()) {
        it->second->lastUsed = frame_;
        return &it->second->image;
    }
    // Only sizes that stay put get a copy; an image whose size animates is sampled directly.
    auto& c = candidates_[ScaledKeyHash()(key) % candidates_.size()];
    // A size first asked for in frame 10 counts 1 and returns null, so the caller samples the
    // base; asked again in frame 11 it counts 2 and the copy is made. A skipped frame starts the
    // count over. Two sizes that share a slot and take turns reset each other, which costs them
    // the copy but draws the same picture.
    if (!c.SteadyAt(key, frame_)) return nullptr;
    auto entry = std::make_unique<ScaledEntry>();
    ResampleImage(base, sx, sy, sw, sh, dw, dh, entry->image);
    entry->lastUsed = frame_;
    ++scaledBuilds_;
    const PixelImage* out = &entry->image;
    scaled_.emplace(key, std::move(entry));
    // Starts the count afresh, so after its eviction the same size must prove steady again before
    // another copy is made.
    c.Made();
    return out;
}

const PixelImage* FramePainter::TintedCopy(const ScaledKey& view, const PixelImage& image, const RasterOp& op) {
    const TintKey key{view, op.tr, op.tg, op.tb, op.ta};
    auto it = tinted_.find(key);
    if (it != tinted_.end()) {
        it->second->lastUsed = frame_;
        return &it->second->image;
    }
    // Only a tint that stays put gets a copy; a fading one is applied pixel by pixel.
    auto& c = tintCandidates_[TintKeyHash()(key) % tintCandidates_.size()];
    if (!c.SteadyAt(key, frame_)) return nullptr;
    auto entry = std::make_unique<ScaledEntry>();
    PixelImage& out = entry->image;
    out.width = image.width;
    out.height = image.height;
    // A tint moves no pixel, so the row bounds and offsets carry over as they are.
    out.rowFirst = image.rowFirst;
    out.rowEnd = image.rowEnd;
    out.rowBase = image.rowBase;
    out.pixels.resize(image.pixels.size());
    for (std::size_t i = 0; i < image.pixels.size(); ++i) out.pixels[i] = TintPixel(image.pixels[i], op);
    out.AnalyseSpans();  // the tint may have made opaque pixels see-through
    entry->lastUsed = frame_;
    ++tintedBuilds_;
    const PixelImage* result = &out;
    tinted_.emplace(key, std::move(entry));
    c.Made();
    return result;
}

// Builds the op for one picture along the cheapest route open to it: a resized copy if there is
// one, then a tinted copy of that, then a plain blit if no scaling is left. Each step is optional;
// where one does not apply, the op keeps the source or tint it had and the raster does that work
// per pixel.
void FramePainter::AddImage(const DrawCommand& cmd, const PixelImage& base, std::uint64_t imageKey, Rect source,
                            const Affine2& t, int maskSlot, bool outsideMask) {
    if (base.empty()) return;
    if (source.width <= 0 || source.height <= 0) source = {0, 0, static_cast<float>(base.width), static_cast<float>(base.height)};
    // The position is clamped first and the size then cut to what remains: in a picture 256 wide,
    // a source at 250 with width 20 becomes 6 wide.
    source.x = std::clamp(source.x, 0.0f, static_cast<float>(base.width));
    source.y = std::clamp(source.y, 0.0f, static_cast<float>(base.height));
    source.width = std::min(source.width, static_cast<float>(base.width) - source.x);
    source.height = std::min(source.height, static_cast<float>(base.height) - source.y);
    if (source.width <= 0 || source.height <= 0) return;
    if (Clamp01(cmd.fillAmount) <= 0 || Clamp01(cmd.color.a) <= 0) return;
    const float det = t.a * t.d - t.b * t.c;
    // A quad without area has no inverse to sample through.
    if (std::fabs(det) < 1e-6f) return;

    RasterOp op;
    op.kind = RasterOp::Kind::Image;
    op.maskSlot = maskSlot;
    op.outsideMask = outsideMask;
    FillRange(cmd, op);
    const float ca = Clamp01(cmd.color.a);
    op.ta = Factor(ca);
    // The pixels are premultiplied, so the colour factors must carry the alpha too: red at half
    // alpha gives 128, 0, 0 and an alpha factor of 128.
    op.tr = Factor(cmd.color.r * ca);
    op.tg = Factor(cmd.color.g * ca);
    op.tb = Factor(cmd.color.b * ca);

    const long dw = std::lround(std::hypot(t.a, t.b)), dh = std::lround(std::hypot(t.c, t.d));
    long isx, isy, isw, ish;
    // The single & runs all four calls, so isx to ish are set whatever the answer; && would stop
    // at the first false.
    const bool wholePixels = NearInt(source.x, isx) & NearInt(source.y, isy) & NearInt(source.width, isw) &
                             NearInt(source.height, ish);
    const PixelImage* view = &base;
    float vx = source.x, vy = source.y, vw = source.width, vh = source.height;
    // The copy's key holds whole numbers, so a fractional source cannot have one, and a source
    // already at its drawn size needs none.
    if (wholePixels && dw > 0 && dh > 0 && (dw != isw || dh != ish) && dw * dh <= kMaxScaledPixels) {
        if (const PixelImage* s = Scaled(imageKey, base, static_cast<int>(isx), static_cast<int>(isy),
                                         static_cast<int>(isw), static_cast<int>(ish), static_cast<int>(dw),
                                         static_cast<int>(dh))) {
            view = s;
            vx = vy = 0;
            vw = static_cast<float>(dw);
            vh = static_cast<float>(dh);
        }
    }
    op.image = view;
    op.sx = vx, op.sy = vy, op.sw = vw, op.sh = vh;
    if (!(op.tr == 256 && op.tg == 256 && op.tb == 256 && op.ta == 256)) {
        // A tinted copy of the base covers the whole picture, so its key leaves the rectangle at
        // zero and sprites cut from one sheet share it. Resized views have a dw above zero and
        // cannot clash with that key.
        const ScaledKey viewKey = view == &base ? ScaledKey{imageKey, 0, 0, 0, 0, 0, 0}
                                                : ScaledKey{imageKey, static_cast<int>(isx), static_cast<int>(isy),
                                                            static_cast<int>(isw), static_cast<int>(ish),
                                                            static_cast<int>(dw), static_cast<int>(dh)};
        if (const PixelImage* tinted = TintedCopy(viewKey, *view, op)) {
            op.image = tinted;
            // The tint is in the copy's pixels now; left in place, these factors would apply it
            // twice.
            op.tr = op.tg = op.tb = op.ta = 256;
        }
    }

    const bool axisAligned = std::fabs(t.b) < 1e-4f && std::fabs(t.c) < 1e-4f && t.a > 0 && t.d > 0;
    // With no turning or scaling left, source pixels match screen pixels one to one and the op can
    // be a blit. Its position is rounded to the nearest pixel, since a blit cannot start between
    // two.
    if (axisAligned && std::lround(vw) == dw && std::lround(vh) == dh && vw == std::floor(vw) && vh == std::floor(vh) &&
        vx == std::floor(vx) && vy == std::floor(vy)) {
        const int px = static_cast<int>(std::lround(t.tx)), py = static_cast<int>(std::lround(t.ty));
        op.blit = true;
        // The offset from source to screen: a source at x 32 drawn at 100 gives 68.
        op.blitDx = px - static_cast<int>(vx);
        op.blitDy = py - static_cast<int>(vy);
        // A partial fill ends on a whole pixel here: 0.3 of a picture 50 wide covers 15 columns.
        op.x0 = px + static_cast<int>(std::lround(op.u0 * static_cast<float>(dw)));
        op.x1 = px + static_cast<int>(std::lround(op.u1 * static_cast<float>(dw)));
        op.y0 = py + static_cast<int>(std::lround(op.v0 * static_cast<float>(dh)));
        op.y1 = py + static_cast<int>(std::lround(op.v1 * static_cast<float>(dh)));
    } else {
        op.inverse = t.Inverse();
        const Box b = QuadBox(t, op.u0, op.u1, op.v0, op.v1);
        op.x0 = b.x0, op.y0 = b.y0, op.x1 = b.x1, op.y1 = b.y1;
    }
    ClipBox(op, cmd, raster_.width(), raster_.height());
    if (op.x0 >= op.x1 || op.y0 >= op.y1) return;
    ops_.push_back(op);
}

void FramePainter::Paint(const DrawList& list, int width, int height) {
    ++frame_;
    // Has to precede the walk, because AddImage clips to the raster's current size.
    raster_.Resize(width, height);
    if (sceneChanged_) {
        // Released before the new scene's pictures are converted, so the peak is never three
        // scenes' worth.
        sceneChanged_ = false;
        // Stamps what the new list draws before anything is freed; otherwise a picture last used
        // two scenes ago would be released here and decoded again right after.
        for (const DrawCommand& cmd : list.commands)
            if (cmd.texture) textures_.Keep(*cmd.texture);
        textures_.ReleaseUnused(released_);
        if (!released_.empty()) {
            std::sort(released_.begin(), released_.end());
            DropCopies([&](std::uint64_t image) {
                return image < kTextKeyBase && std::binary_search(released_.begin(), released_.end(), image);
            });
#if defined(__GLIBC__)
            // The pictures were made on the drawing threads, in their own heaps; hand the freed
            // pages back now rather than when those heaps happen to shrink.
            malloc_trim(0);
#endif
        }
    }
    // Must come before the first op is made, since it may replace pictures and drop their copies,
    // leaving earlier ops pointing at freed memory.
    Prepare(list);
    ops_.clear();
    slotUsed_.fill(false);
    slotMask_.fill(0);
    // The used flag is tested as well because a freed slot keeps its old mask id until it is taken
    // again.
    const auto findSlot = [&](int maskId) {
        for (int i = 0; i < SoftRaster::kMaskSlots; ++i)
            if (slotUsed_[i] && slotMask_[i] == maskId) return i;
        return -1;
    };
    for (const DrawCommand& cmd : list.commands) {
        int maskSlot = -1;
        bool outside = false;
        if (cmd.kind != DrawCommand::Kind::MaskBegin && cmd.kind != DrawCommand::Kind::MaskEnd) {
            if (cmd.insideMask) {
                maskSlot = findSlot(cmd.maskId);
                if (maskSlot < 0) continue;  // no mask shape: nothing of it is visible
            } else if (cmd.outsideMask) {
                maskSlot = findSlot(cmd.maskId);  // no mask shape: all of it is outside
                outside = maskSlot >= 0;
            }
        }
        switch (cmd.kind) {
        case DrawCommand::Kind::Image:
            if (cmd.texture) {
                int shrink = 1;
                const PixelImage& image = textures_.Get(*cmd.texture, shrink);
                AddImage(cmd, image, cmd.texture->id(), StoredSource(cmd.source, *cmd.texture, image, shrink),
                         cmd.transform, maskSlot, outside);
            }
            break;
        case DrawCommand::Kind::Text:
            if (const TextImage* text = text_.Get(cmd.text, cmd.fontSize, cmd.maxWidth, cmd.alignment, frame_)) {
                // The empty source rectangle stands for the whole text image.
                AddImage(cmd, text->image, kTextKeyBase + text->key, {}, TextQuad(cmd, text->image.width, text->image.height),
                         maskSlot, outside);
            }
            break;
        case DrawCommand::Kind::Rect: {
            // Rectangles do not pass through AddImage, so they need the same tests for nothing
            // visible and no area.
            if (Clamp01(cmd.fillAmount) <= 0 || Clamp01(cmd.color.a) <= 0) break;
            const Affine2& t = cmd.transform;
            if (std::fabs(t.a * t.d - t.b * t.c) < 1e-6f) break;
            RasterOp op;
            op.kind = RasterOp::Kind::Solid;
            op.solid = Premultiplied(cmd.color);
            op.maskSlot = maskSlot;
            op.outsideMask = outside;
            FillRange(cmd, op);
            op.inverse = t.Inverse();
            const Box b = QuadBox(t, op.u0, op.u1, op.v0, op.v1);
            op.x0 = b.x0, op.y0 = b.y0, op.x1 = b.x1, op.y1 = b.y1;
            ClipBox(op, cmd, width, height);
            if (op.x0 < op.x1 && op.y0 < op.y1) ops_.push_back(op);
            break;
        }
        case DrawCommand::Kind::MaskBegin: {
            int slot = findSlot(cmd.maskId);
            const bool adding = slot >= 0;  // another shape of the same mask
            for (int i = 0; i < SoftRaster::kMaskSlots && slot < 0; ++i)
                if (!slotUsed_[i]) slot = i;
            // Without a slot, draws inside this mask are skipped and draws outside it appear
            // whole, as findSlot will not find the id.
            if (slot < 0) {
                if (!loggedMaskSlots_) Log::Error("Drawing: more than 8 sprite masks at once; the extra ones hide what they mask");
                loggedMaskSlots_ = true;
                break;
            }
            slotUsed_[slot] = true;
            slotMask_[slot] = cmd.maskId;
            RasterOp op;
            op.kind = RasterOp::Kind::MaskBegin;
            op.writeSlot = slot;
            op.addToMask = adding;
            const Affine2& t = cmd.transform;
            int shrink = 1;
            const PixelImage* img = cmd.texture ? &textures_.Get(*cmd.texture, shrink) : nullptr;
            if (img && !img->empty() && std::fabs(t.a * t.d - t.b * t.c) >= 1e-6f) {
                Rect s = StoredSource(cmd.source, *cmd.texture, *img, shrink);
                if (s.width <= 0 || s.height <= 0) s = {0, 0, static_cast<float>(img->width), static_cast<float>(img->height)};
                op.image = img;
                op.sx = s.x, op.sy = s.y, op.sw = s.width, op.sh = s.height;
                op.inverse = t.Inverse();
                const Box b = QuadBox(t, 0, 1, 0, 1);
                op.x0 = b.x0, op.y0 = b.y0, op.x1 = b.x1, op.y1 = b.y1;
                ClipBox(op, cmd, width, height);
            }
            // Queued even when the shape has no usable picture or lies outside the frame, unlike
            // images and rectangles, because the slot is now in use and later ops refer to it.
            ops_.push_back(op);
            break;
        }
        case DrawCommand::Kind::MaskEnd: {
            const int slot = findSlot(cmd.maskId);
            // Adds no op; it just frees the slot, so eight limits the masks open at once, not
            // those in a frame.
            if (slot >= 0) slotUsed_[slot] = false;
            break;
        }
        }
    }
    // An opaque picture over the whole screen first (a background) makes the clear pointless.
    bool skipClear = false;
    if (!ops_.empty()) {
        const RasterOp& f = ops_.front();
        // A background that needs resizing is sampled in its first frame and becomes a blit in the
        // second, once its copy exists, so the clear is skipped from then on.
        skipClear = f.kind == RasterOp::Kind::Image && f.blit && f.maskSlot < 0 && f.image->opaque && f.tr == 256 &&
                    f.tg == 256 && f.tb == 256 && f.ta == 256 && f.x0 == 0 && f.y0 == 0 && f.x1 == width && f.y1 == height;
    }
    raster_.Draw(Premultiplied(list.clearColor), ops_, skipClear);
    // Comes after Draw because the ops point into these copies until then.
    if (frame_ % kEvictEvery == 0) {
        for (auto it = scaled_.begin(); it != scaled_.end();) {
            // A copy last used in frame 100 survives the pass at 240 and goes at 360, the first
            // pass past 340.
            if (it->second->lastUsed + kScaledKeepFrames < frame_) it = scaled_.erase(it);
            else ++it;
        }
        for (auto it = tinted_.begin(); it != tinted_.end();) {
            if (it->second->lastUsed + kScaledKeepFrames < frame_) it = tinted_.erase(it);
            else ++it;
        }
        text_.Evict(frame_, kTextKeepFrames);
    }
}

std::array<std::uint8_t, 4> FramePainter::PixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= raster_.width() || y >= raster_.height()) return {0, 0, 0, 0};
    const std::uint32_t p = raster_.pixels()[static_cast<std::size_t>(y) * raster_.width() + x];
    const std::uint32_t a = p >> 24;
    // Fully transparent pixels have no colour to recover, and the division below needs a non-zero
    // alpha.
    if (a == 0) return {0, 0, 0, 0};
    // Undoes the premultiplying, with half the alpha added to round to nearest: 64 at alpha 128
    // gives (16320 + 64) / 128 = 128. The cap covers a channel stored larger than its alpha.
    const auto un = [&](std::uint32_t c) { return static_cast<std::uint8_t>(std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)); };
    return {un((p >> 16) & 255u), un((p >> 8) & 255u), un(p & 255u), static_cast<std::uint8_t>(a)};
}

void FramePainter::CopyRgba(std::vector<std::uint8_t>& out) const {
    const int w = raster_.width(), h = raster_.height();
    // Widened before multiplying so that large frames do not overflow an int; a buffer passed in
    // again keeps its memory.
    out.resize(static_cast<std::size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const auto px = PixelAt(x, y);
            std::copy(px.begin(), px.end(), out.begin() + (static_cast<std::size_t>(y) * w + x) * 4);
        }
}

PaintStats FramePainter::stats() const {
    // Totals since the painter was made, listed in the order of PaintStats' fields, which this
    // initialiser relies on.
    return {frame_, textures_.uploads(), scaledBuilds_, tintedBuilds_, text_.renders()};
}

}  // namespace dressup::sdl
