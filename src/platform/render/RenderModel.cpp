/*
 * Turns enabled renderers, masks and source batches into an ordered list of draw commands. A build
 * gathers batches first, then, given a main camera, masks and renderers; it sorts them by one
 * integer key and walks the result, wrapping masked commands in runs. All masks must be known
 * before the walk, because a mask may cover items sorted ahead of it. The frame's list and the
 * view for a still use the same routine and scratch vectors, so one build must finish before
 * another starts. The last part tells scripted presses where to land.
 */
#include "platform/render/RenderModel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <optional>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderRegistry.h"
#include "platform/render/Renderers.h"
#include "platform/services/PressPoint.h"

namespace dressup {
namespace {

// Tied to the 64 bits of the cover set: raising it needs a wider set, since shifting by 64 or more
// is undefined.
constexpr int kMaxMasks = 64;  // masks of one frame; a bit each in a run's cover set

// (layer, order) as one ordered number, so ranges compare in one step.
std::int64_t SortKey(int layer, int order) {
    // Subtracting INT_MIN maps the order to 0..2^32-1, so it can't spill into the layer's half.
    // Layer 0 with order INT_MAX gives 4294967295, one below layer 1 with order INT_MIN.
    return (static_cast<std::int64_t>(layer) << 32) + (static_cast<std::int64_t>(order) - INT_MIN);
}

struct Item {
    std::int64_t key;
    std::uint64_t sequence;
    std::uint32_t index;  // into renderers, or into batches when isBatch
    bool isBatch;
    // Creation sequence breaks ties in the key, which keeps equal items from swapping places
    // between frames. On a full tie the renderer goes before the batch.
    bool operator<(const Item& o) const {
        if (key != o.key) return key < o.key;
        if (sequence != o.sequence) return sequence < o.sequence;
        return isBatch < o.isBatch;
    }
};

struct MaskShape {
    const Texture* texture;
    Rect source;
    Affine2 unitToScreen;
    // The low end is exclusive: a custom range from order 0 to order 5 on one layer covers orders
    // 1 to 5.
    std::int64_t low;   // covers keys in (low, high]
    std::int64_t high;
};

struct SourceBatch {
    DrawBatch batch;
    // Index into Model::sources, so that the batch's id goes back to the source that issued it.
    std::size_t source;
};

// Apart from the list, the sources and the two last fields, these are scratch vectors that every
// build clears and refills. The pointers in them are borrowed from the registry and the sprites,
// and mean nothing after the build.
struct Model {
    DrawList list;
    std::vector<Item> items;
    std::vector<Renderer*> renderers;  // this frame's drawable renderers, indexed by Item::index
    std::vector<MaskShape> masks;
    std::vector<DrawBatch> collected;
    std::vector<SourceBatch> batches;
    std::vector<Item> overlays;
    std::vector<std::pair<std::string, DrawSource>> sources;
    bool loggedTooManyMasks = false;
    int builtFrame = -1;
};

Model& M() { return Engine::ModuleState<Model>(); }

struct Screen2D {
    float width, height;
};

// Tests the upright box around the mapped unit square, so a rotated sprite may be kept although
// just its box reaches the screen. A box that merely touches the edge is kept too.
bool OffScreen(const Affine2& unitToScreen, Screen2D screen) {
    const Rect b = MappedBounds(unitToScreen, {0, 0, 1, 1});
    return b.x + b.width < 0 || b.y + b.height < 0 || b.x > screen.width || b.y > screen.height;
}

void AddMask(Model& m, const Sprite* sprite, const Affine2& unitToWorld, const Affine2& worldToScreen,
             std::int64_t low, std::int64_t high) {
    if (!sprite || !sprite->texture) return;
    // Masks past the limit are dropped in gathering order. The flag isn't cleared by a build, so
    // the error appears once rather than every frame.
    if (static_cast<int>(m.masks.size()) >= kMaxMasks) {
        if (!m.loggedTooManyMasks)
            Log::Error("More than 64 sprite masks in one frame; the extra ones mask nothing");
        m.loggedTooManyMasks = true;
        return;
    }
    m.masks.push_back({sprite->texture.get(), sprite->rect, worldToScreen * unitToWorld, low, high});
}

// Default range of a mask: every layer. A panel's mask must also clip what its items carry on
// other layers (price texts on Default under a mask on UI).
constexpr std::pair<std::int64_t, std::int64_t> kAllLayers{INT64_MIN, INT64_MAX};

// Bit i stands for masks[i]: a key covered by masks 0 and 2 gives 5. Bits are valid just for the
// build that filled the mask list.
std::uint64_t CoverSet(const Model& m, std::int64_t key) {
    std::uint64_t set = 0;
    for (std::size_t i = 0; i < m.masks.size(); ++i)
        if (key > m.masks[i].low && key <= m.masks[i].high) set |= std::uint64_t{1} << i;
    return set;
}

// Appends the draw command of one renderer; false when it shows nothing this frame.
DrawCommand* EmitRenderer(DrawList& list, const Renderer& r, const Affine2& worldToScreen, Screen2D screen) {
    if (r.kind() == Renderer::Kind::Sprite) {
        const auto* s = static_cast<const SpriteRenderer*>(&r);
        if (!s->sprite || !s->sprite->texture || s->color.a <= 0) return nullptr;
        const Affine2 t = worldToScreen * s->UnitToWorld();
        if (OffScreen(t, screen)) return nullptr;
        DrawCommand& c = list.Add(DrawCommand::Kind::Image);
        c.texture = s->sprite->texture.get();
        c.source = s->sprite->rect;
        c.transform = t;
        c.color = s->color;
        return &c;
    }
    {
        const auto* t = static_cast<const TextMesh*>(&r);
        if (t->text.empty() || t->color.a <= 0 || t->fontSize <= 0) return nullptr;
        const Affine2 s = worldToScreen * t->transform().LocalToWorld2D();
        // Geometric mean of the two axis lengths: axes of 40 and 90 pixels give 60, so a font size
        // of 0.5 becomes 30 pixels.
        const float pxPerUnit = std::sqrt(std::hypot(s.a, s.b) * std::hypot(s.c, s.d));
        const float fontPx = t->fontSize * pxPerUnit;
        // Written as a negated test so that NaN is refused as well. It must come before the
        // division below, which a scale of zero would break.
        if (!(fontPx >= 0.5f)) return nullptr;  // too small to see (or a collapsed scale)
        const float k = 1 / pxPerUnit;          // local units per text pixel
        const Vector2 centre = t->BlockCentreOffset();
        DrawCommand& c = list.Add(DrawCommand::Kind::Text);
        c.text.assign(t->text);
        c.fontSize = fontPx;
        c.alignment = t->HorizontalAlignment();
        // Shrinks text pixels back to local units before the full transform applies, so rotation
        // and uneven scale survive. The minus sign turns the text's downward y into the local
        // upward y.
        c.transform = s * Affine2{k, 0, 0, -k, centre.x, centre.y};
        c.color = t->color;
        return &c;
    }
    return nullptr;
}

bool IsMaskWriter(const Renderer& r) { return r.material && r.material->writesMask; }

}  // namespace

namespace RenderModel {

// Built on demand, once a frame: a headless run, where nothing draws, never pays for it.
const DrawList& CurrentDrawList() {
    Model& m = M();
    // Changes made after the first call in a frame show up in the next frame, unless Build() is
    // called directly.
    if (m.builtFrame != Engine::Get().frameCount()) Build();
    return m.list;
}

const std::vector<Renderer*>& ActiveRenderers() { return RenderRegistry::Renderers(); }
const std::vector<SpriteMask*>& ActiveMasks() { return RenderRegistry::Masks(); }

void SetDrawSource(const std::string& key, DrawSource source) {
    auto& s = M().sources;
    auto it = std::find_if(s.begin(), s.end(), [&](const auto& e) { return e.first == key; });
    // A source missing either callback counts as empty and removes the entry. Don't call this from
    // inside collect or emit: the running build holds indices into this vector, and erasing shifts
    // them.
    const bool remove = !source.collect || !source.emit;
    if (it != s.end()) {
        if (remove) s.erase(it);
        else it->second = std::move(source);
    } else if (!remove) {
        s.emplace_back(key, std::move(source));
    }
}

}  // namespace RenderModel

namespace {

// Builds into `list` what the main camera shows of the layers below `belowLayer` (an index;
// INT_MAX: every layer), with the overlay canvases only when `overlays`.
void BuildInto(Model& m, DrawList& list, int belowLayer, bool overlays) {
    list.Clear();
    list.clearColor = Color::Black();
    m.items.clear();
    m.renderers.clear();
    m.masks.clear();
    m.batches.clear();
    m.overlays.clear();

    for (std::size_t s = 0; s < m.sources.size(); ++s) {
        m.collected.clear();
        m.sources[s].second.collect(m.collected);
        // Batches are filtered here, before sorting, and remember their source by index. With
        // belowLayer 2, layers 0 and 1 pass.
        for (const DrawBatch& b : m.collected)
            if (b.sortingLayer < belowLayer && (overlays || !b.overlay)) m.batches.push_back({b, s});
    }

    Camera* cam = Camera::main();
    const Screen2D screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
    Affine2 worldToScreen;
    // Without a main camera no masks or renderers are gathered, but the batches are still emitted,
    // over black.
    if (cam) {
        list.clearColor = cam->backgroundColor;
        worldToScreen = cam->WorldToTopLeftScreen();
        for (SpriteMask* mask : RenderRegistry::Masks()) {
            if (!mask->isActiveAndEnabled()) continue;
            std::pair<std::int64_t, std::int64_t> range;
            if (mask->isCustomRangeActive)
                range = {SortKey(SortingLayers::IndexOf(mask->backSortingLayerName), mask->backSortingOrder),
                         SortKey(SortingLayers::IndexOf(mask->frontSortingLayerName), mask->frontSortingOrder)};
            else range = kAllLayers;
            AddMask(m, mask->sprite, mask->UnitToWorld(), worldToScreen, range.first, range.second);
        }
        for (Renderer* r : RenderRegistry::Renderers()) {
            if (!r->isActiveAndEnabled() || r->sceneObject().isDestroying()) continue;
            const int layer = r->sortingLayerIndex();
            // This test comes before the mask writer test, so a writer on a layer that is left out
            // doesn't mask either. SpriteMask components aren't filtered by layer.
            if (layer >= belowLayer) continue;
            if (IsMaskWriter(*r)) {
                if (r->kind() == Renderer::Kind::Sprite) {
                    const auto* s = static_cast<const SpriteRenderer*>(r);
                    AddMask(m, s->sprite, s->UnitToWorld(), worldToScreen, kAllLayers.first, kAllLayers.second);
                }
                // A writer is skipped whatever its kind; a text mesh with such a material is
                // neither drawn nor used as a mask.
                continue;
            }
            // The index is the vector's size before the push below, so the two pushes must stay in
            // this order.
            m.items.push_back({SortKey(layer, r->sortingOrder), r->creationSequence(),
                               static_cast<std::uint32_t>(m.renderers.size()), false});
            m.renderers.push_back(r);
        }
    }
    for (std::size_t i = 0; i < m.batches.size(); ++i) {
        const DrawBatch& b = m.batches[i].batch;
        (b.overlay ? m.overlays : m.items)
            .push_back({SortKey(b.sortingLayer, b.sortingOrder), b.sequence, static_cast<std::uint32_t>(i), true});
    }
    std::sort(m.items.begin(), m.items.end());
    std::sort(m.overlays.begin(), m.overlays.end());

    // Runs of masked commands share one maskId per distinct cover set.
    int nextMaskId = 1;
    // 0 means that no run is open; real ids start at 1.
    int runId = 0;
    std::uint64_t runSet = 0;
    MaskInteraction runMode = MaskInteraction::None;
    auto closeRun = [&] {
        if (!runId) return;
        list.Add(DrawCommand::Kind::MaskEnd).maskId = runId;
        runId = 0;
    };
    auto emitBatch = [&](std::uint32_t index) {
        const SourceBatch& b = m.batches[index];
        m.sources[b.source].second.emit(b.batch.id, list);
    };

    for (const Item& item : m.items) {
        if (item.isBatch) {
            // A batch brings its own commands without a maskId, so an open run has to end before
            // them.
            closeRun();
            emitBatch(item.index);
            continue;
        }
        const Renderer& r = *m.renderers[item.index];
        const MaskInteraction mode = r.maskInteraction();
        const std::uint64_t set = mode == MaskInteraction::None ? 0 : CoverSet(m, item.key);
        if (mode == MaskInteraction::VisibleInsideMask && set == 0) continue;  // no mask: nothing shows
        // Reached by unmasked renderers and by outside-mask ones that no mask covers; both draw
        // normally.
        if (set == 0) {
            closeRun();
            EmitRenderer(list, r, worldToScreen, screen);
            continue;
        }
        // Only open a run once something will be drawn in it.
        DrawCommand* c = EmitRenderer(list, r, worldToScreen, screen);
        if (!c) continue;
        // Neighbours with the same set and mode share a run. Going from set 5 to set 4, or from
        // inside to outside, ends it and starts another.
        if (!runId || set != runSet || mode != runMode) {
            // The command just added moves behind the run's opening commands.
            DrawCommand pending = std::move(list.commands.back());
            list.commands.pop_back();
            closeRun();
            runId = nextMaskId++;
            runSet = set;
            runMode = mode;
            for (std::size_t i = 0; i < m.masks.size(); ++i) {
                if (!(set & (std::uint64_t{1} << i))) continue;
                DrawCommand& begin = list.Add(DrawCommand::Kind::MaskBegin);
                begin.texture = m.masks[i].texture;
                begin.source = m.masks[i].source;
                begin.transform = m.masks[i].unitToScreen;
                begin.maskId = runId;
            }
            list.commands.push_back(std::move(pending));
            // The earlier pointer referred to the command that was popped, so it is taken again.
            c = &list.commands.back();
        }
        c->maskId = runId;
        c->insideMask = mode == MaskInteraction::VisibleInsideMask;
        c->outsideMask = mode == MaskInteraction::VisibleOutsideMask;
    }
    // Ends the last run before the overlays, which keeps them unmasked and every MaskBegin paired
    // with an end.
    closeRun();
    for (const Item& item : m.overlays) emitBatch(item.index);
}

}  // namespace

namespace RenderModel {

void Build() {
    Model& m = M();
    m.builtFrame = Engine::Get().frameCount();
    BuildInto(m, m.list, INT_MAX, true);
}

void BuildView(DrawList& out, const std::string& belowLayer) {
    const std::vector<std::string>& names = SortingLayers::Names();
    const auto it = std::find(names.begin(), names.end(), belowLayer);
    // The name is looked up first because IndexOf would turn an unknown one into "Default" and cut
    // off that layer and those above it.
    BuildInto(M(), out, it == names.end() ? INT_MAX : SortingLayers::IndexOf(belowLayer), false);
}

}  // namespace RenderModel

namespace {

// Aims at the centre of the box around the object's own enabled renderers, and turns to its
// children when it has none. Boxes spanning x 0 to 2 and 4 to 6 give x 3, which lies in the gap
// between them.
std::optional<Vector2> AimAtRenderers(const SceneObject& obj) {
    Camera* cam = Camera::main();
    if (!cam) return std::nullopt;
    std::optional<Bounds> all;
    auto addFrom = [&all](const std::vector<Renderer*>& list) {
        for (Renderer* r : list) {
            if (!r->isActiveAndEnabled()) continue;
            const Bounds b = r->bounds();
            all = all ? Bounds::FromMinMax({std::min(all->Min().x, b.Min().x), std::min(all->Min().y, b.Min().y), 0},
                                           {std::max(all->Max().x, b.Max().x), std::max(all->Max().y, b.Max().y), 0})
                      : b;
        }
    };
    addFrom(obj.GetComponents<Renderer>());
    if (!all) addFrom(obj.GetComponentsInChildren<Renderer>(false));
    if (!all) return std::nullopt;
    const Vector3 s = cam->WorldToScreenPoint(all->center);
    return Vector2{s.x, s.y};
}

}  // namespace

// The callbacks look up the main camera at each call, so a change of camera needs no new
// installation. Without one they return no point.
void InstallRender() {
    PressPoint::AddProvider(1, AimAtRenderers);
    PressPoint::SetScreenSize([] { return Vector2{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; });
    // Scripted presses and collider aims go through the main camera.
    PressPoint::SetWorldToScreen([](Vector3 world) -> std::optional<Vector2> {
        Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        const Vector3 s = cam->WorldToScreenPoint(world);
        return Vector2{s.x, s.y};
    });
    PressPoint::SetScreenToWorld([](Vector2 screen) -> std::optional<Vector2> {
        Camera* cam = Camera::main();
        if (!cam) return std::nullopt;
        const Vector3 w = cam->ScreenToWorldPoint({screen.x, screen.y, 0});
        return Vector2{w.x, w.y};
    });
}

}  // namespace dressup
