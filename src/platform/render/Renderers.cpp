/*
 * Keeps the lists of enabled renderers and sprite masks, and works out where sprites, texts and
 * masks lie in the world. Enabling a component puts it in its list; disabling or destroying it
 * takes it out again. Each component stores its own position in the list, so removal needs no
 * search. Geometry starts from a unit square with y down: one matrix maps it to local units, the
 * transform carries that to the world, and bounds enclose the four moved corners. Renderers and
 * masks take their creation numbers from one shared counter.
 */
#include "platform/render/Renderers.h"

#include <algorithm>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderRegistry.h"

namespace dressup {

// --- registry ---

namespace {
struct Registered {
    std::vector<Renderer*> renderers;
    std::vector<SpriteMask*> masks;
};
}  // namespace

std::vector<Renderer*>& RenderRegistry::Renderers() { return Engine::ModuleState<Registered>().renderers; }
std::vector<SpriteMask*>& RenderRegistry::Masks() { return Engine::ModuleState<Registered>().masks; }

std::uint64_t RenderRegistry::NextSequence() {
    static std::uint64_t next = 1;
    return next++;
}

namespace {
// Swap-remove keeps removal O(1); the draw order never depends on the list's order.
template <class T> void AddTo(std::vector<T*>& list, T& item, int& index) {
    // An index of 0 or more means the item is already listed, so enabling twice does not add it
    // twice.
    if (index >= 0) return;
    index = static_cast<int>(list.size());
    list.push_back(&item);
}
// The last entry moves into the gap and has its index corrected: removing A from [A, B, C] leaves
// [C, B] with C at 0. The item's own index is reset last, because when it is itself the last entry
// the swap has just written the old index back to it.
template <class T> void RemoveFrom(std::vector<T*>& list, T& item, int& index, int T::*indexField) {
    if (index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i < list.size() && list[i] == &item) {
        list[i] = list.back();
        list[i]->*indexField = index;
        list.pop_back();
    }
    index = -1;
}
}  // namespace

void RenderRegistry::Add(Renderer& r) { AddTo(Renderers(), r, r.registryIndex_); }
void RenderRegistry::Remove(Renderer& r) { RemoveFrom(Renderers(), r, r.registryIndex_, &Renderer::registryIndex_); }
void RenderRegistry::Add(SpriteMask& m) { AddTo(Masks(), m, m.registryIndex_); }
void RenderRegistry::Remove(SpriteMask& m) { RemoveFrom(Masks(), m, m.registryIndex_, &SpriteMask::registryIndex_); }

// --- Renderer ---

Renderer::Renderer(Kind kind) : sequence_(RenderRegistry::NextSequence()), kind_(kind) {}
// The list holds raw pointers, so the entry must go before the object does; after OnDisable the
// index is -1 and this does nothing.
Renderer::~Renderer() { RenderRegistry::Remove(*this); }
void Renderer::OnEnable() { RenderRegistry::Add(*this); }
void Renderer::OnDisable() { RenderRegistry::Remove(*this); }

int Renderer::sortingLayerIndex() const {
    const unsigned generation = SortingLayers::Generation();
    // A new generation also forces a lookup, since the same name may then stand at another index.
    if (generation != cachedLayerGeneration_ || sortingLayerName != cachedLayerName_) {
        cachedLayerIndex_ = SortingLayers::IndexOf(sortingLayerName);
        cachedLayerName_ = sortingLayerName;
        cachedLayerGeneration_ = generation;
    }
    return cachedLayerIndex_;
}

namespace {
// All four corners are needed once the square is rotated: at 45 degrees, two opposite corners
// alone would give a box with no width or no height.
Bounds BoundsOfUnitSquare(const Affine2& unitToWorld, float z) {
    const Vector2 corners[4] = {unitToWorld.Apply({0, 0}), unitToWorld.Apply({1, 0}), unitToWorld.Apply({0, 1}),
                                unitToWorld.Apply({1, 1})};
    Vector2 mn = corners[0], mx = corners[0];
    for (const Vector2& p : corners) {
        mn = {std::min(mn.x, p.x), std::min(mn.y, p.y)};
        mx = {std::max(mx.x, p.x), std::max(mx.y, p.y)};
    }
    return Bounds::FromMinMax({mn.x, mn.y, z}, {mx.x, mx.y, z});
}
}  // namespace

// A 200 by 100 pixel sprite at 100 pixels per unit with a central pivot gives w = 2 and h = 1, so
// (0,0) maps to (-1, 0.5) and (1,1) to (1, -0.5). A flip negates both the scale and the offset of
// its axis, which keeps the pivot on the origin.
Affine2 SpriteUnitToLocal(const Sprite& sprite, bool flipX, bool flipY) {
    const float ppu = sprite.pixelsPerUnit > 0 ? sprite.pixelsPerUnit : 100.0f;
    const float w = sprite.rect.width / ppu, h = sprite.rect.height / ppu;
    const float sx = flipX ? -1.0f : 1.0f, sy = flipY ? -1.0f : 1.0f;
    // u runs right over the width from the left edge; v runs down from the top edge; the pivot
    // is measured from the bottom-left corner and lands on the local origin.
    return {sx * w, 0, 0, -sy * h, -sx * sprite.pivot.x * w, sy * (1 - sprite.pivot.y) * h};
}

// --- SpriteRenderer ---

Affine2 SpriteRenderer::UnitToWorld() const {
    const std::uint64_t version = transform().version();
    // The sprite is compared by address, so a changed rect or pivot inside the same Sprite does
    // not renew the matrix.
    if (version != cachedVersion_ || sprite != cachedSprite_ || flipX != cachedFlipX_ || flipY != cachedFlipY_) {
        const Affine2 local = sprite ? SpriteUnitToLocal(*sprite, flipX, flipY) : Affine2{0, 0, 0, 0, 0, 0};
        cachedUnitToWorld_ = transform().LocalToWorld2D() * local;
        cachedVersion_ = version;
        cachedSprite_ = sprite;
        cachedFlipX_ = flipX;
        cachedFlipY_ = flipY;
    }
    return cachedUnitToWorld_;
}

Bounds SpriteRenderer::bounds() const { return BoundsOfUnitSquare(UnitToWorld(), transform().position().z); }

// --- TextMesh ---

namespace {
// Code points, not bytes: prices and captions may be Cyrillic.
int CodePoints(const std::string& s, std::size_t begin, std::size_t end) {
    int n = 0;
    // UTF-8 continuation bytes have 10 as their top bits; skipping them counts two Cyrillic
    // letters, four bytes, as 2.
    for (std::size_t i = begin; i < end; ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

int TextMesh::LineCount() const { return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

// Relies on TextAnchor listing three columns per row: MiddleRight is 5, and 5 % 3 - 1 = 1.
int TextMesh::HorizontalAlignment() const { return static_cast<int>(anchor) % 3 - 1; }

// The last line adds only its own height: three lines at size 0.4 and spacing 1.5 give 0.4 * (1 +
// 2 * 1.5) = 1.6.
float TextMesh::BlockHeight() const { return fontSize * (1 + static_cast<float>(LineCount() - 1) * lineSpacing); }

Vector2 TextMesh::BlockCentreOffset() const {
    const int row = static_cast<int>(anchor) / 3;  // 0 upper, 1 middle, 2 lower
    return {0, row == 0 ? -BlockHeight() / 2 : (row == 2 ? BlockHeight() / 2 : 0.0f)};
}

Bounds TextMesh::bounds() const {
    int widest = 0;
    std::size_t start = 0;
    // The <= lets an empty text or an empty last line have its pass; start then becomes size + 1
    // and the loop ends.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        widest = std::max(widest, CodePoints(text, start, end));
        start = end + 1;
    }
    const float w = static_cast<float>(widest) * 0.55f * fontSize;
    const float h = BlockHeight();
    const int column = static_cast<int>(anchor) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(anchor) / 3;
    // Left and top are the block's top-left corner seen from the anchor: a centred block of 2 by 1
    // starts at (-1, 0.5).
    const float left = column == 0 ? 0.0f : (column == 1 ? -w / 2 : -w);
    const float top = row == 0 ? 0.0f : (row == 1 ? h / 2 : h);
    // The block as a unit square (y down from its top-left), in local units.
    const Affine2 unitToLocal{w, 0, 0, -h, left, top};
    return BoundsOfUnitSquare(transform().LocalToWorld2D() * unitToLocal, transform().position().z);
}

// --- SpriteMask ---

SpriteMask::SpriteMask() : sequence_(RenderRegistry::NextSequence()) {}
SpriteMask::~SpriteMask() { RenderRegistry::Remove(*this); }
void SpriteMask::OnEnable() { RenderRegistry::Add(*this); }
void SpriteMask::OnDisable() { RenderRegistry::Remove(*this); }

Affine2 SpriteMask::UnitToWorld() const {
    // Without a sprite the zero matrix shrinks the mask to a single point at its object's origin.
    const Affine2 local = sprite ? SpriteUnitToLocal(*sprite, false, false) : Affine2{0, 0, 0, 0, 0, 0};
    return transform().LocalToWorld2D() * local;
}

}  // namespace dressup
