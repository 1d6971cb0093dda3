// Renderers: the components that put sprites and texts on screen, and sprite masks.
//
// Every enabled renderer on an active object is drawn each frame by the render model
// (RenderModel.h), back to front: by sorting layer (project settings), then sortingOrder, then
// creation order. World units are scene units; a sprite's size is its pixel size over its
// pixels per unit.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"

namespace dressup {

// Something with a colour that animations (and fades) may drive: sprite renderers, text meshes,
// and interface images and texts, which derive from it too.
class Tintable {
public:
    virtual ~Tintable() = default;
    virtual Color tint() const = 0;
    virtual void SetTint(Color c) = 0;
};

// Base of sprite renderers and text meshes: what sorting and masking need.
class Renderer : public Component {
public:
    enum class Kind : std::uint8_t { Sprite, Text };
    explicit Renderer(Kind kind);
    ~Renderer() override;
    void OnEnable() override;
    void OnDisable() override;

    // Mask behaviour; none = drawn normally.
    const Material* material = nullptr;
    // A layer of the project settings; an unknown name is logged once and drawn as "Default".
    std::string sortingLayerName = "Default";
    // Order within the layer; higher is drawn on top.
    int sortingOrder = 0;

    // World-space bounds of what is drawn (through the whole transform chain).
    virtual Bounds bounds() const = 0;

    // Index of sortingLayerName in the project's layers (cached; a changed name is looked up again).
    int sortingLayerIndex() const;
    // Creation order of renderers over the run: the last tie-break of drawing order.
    std::uint64_t creationSequence() const { return sequence_; }
    MaskInteraction maskInteraction() const { return material ? material->maskInteraction : MaskInteraction::None; }
    // What it draws (lets the draw list skip a type test per renderer).
    Kind kind() const { return kind_; }

protected:
    template <class V> void RendererFields(V& v) {
        v("material", material);
        v("sortingLayerName", sortingLayerName);
        v("sortingOrder", sortingOrder);
    }

private:
    friend struct RenderRegistry;
    std::uint64_t sequence_;
    Kind kind_;
    int registryIndex_ = -1;
    mutable std::string cachedLayerName_;
    mutable int cachedLayerIndex_ = 0;
    mutable unsigned cachedLayerGeneration_ = 0;
};

// Draws a sprite at its object's transform: the sprite's pivot sits on the object's position.
class SpriteRenderer : public Renderer, public Tintable {
public:
    SpriteRenderer() : Renderer(Kind::Sprite) {}
    const Sprite* sprite = nullptr;
    Color color = Color::White();
    // Mirror the sprite about its pivot (x: left-right, y: up-down).
    bool flipX = false;
    bool flipY = false;

    template <class V> void Fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("flipX", flipX);
        v("flipY", flipY);
        RendererFields(v);
    }

    // The sprite's rectangle in world space; a point at the position when there is no sprite.
    Bounds bounds() const override;
    // Maps the unit square (x right, y down, (0,0) = the sprite's top-left) to world units;
    // pivot and flips included.
    Affine2 UnitToWorld() const;

    Color tint() const override { return color; }
    void SetTint(Color c) override { color = c; }

private:
    // UnitToWorld for an unchanged transform chain, sprite and flips (most sprites stand still).
    mutable std::uint64_t cachedVersion_ = ~0ull;
    mutable const Sprite* cachedSprite_ = nullptr;
    mutable bool cachedFlipX_ = false, cachedFlipY_ = false;
    mutable Affine2 cachedUnitToWorld_;
};

// Where a text mesh's anchor (its object's position) sits on the text block.
enum class TextAnchor : int {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};

// A text in the world (prices on items). Lines are separated by "\n".
class TextMesh : public Renderer, public Tintable {
public:
    TextMesh() : Renderer(Kind::Text) {}
    std::string text;
    Color color = Color::White();
    // Height of one line in world units (before the object's scale).
    float fontSize = 0.4f;
    // Distance between line starts, in lines.
    float lineSpacing = 1.0f;
    TextAnchor anchor = TextAnchor::MiddleCenter;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("color", color);
        v("fontSize", fontSize);
        v("lineSpacing", lineSpacing);
        v("anchor", anchor);
        RendererFields(v);
    }

    // An estimate without font metrics: an average glyph is taken as 0.55 of the line height wide.
    Bounds bounds() const override;
    int LineCount() const;
    // -1 left, 0 centre, 1 right: the horizontal part of the anchor.
    int HorizontalAlignment() const;
    // Height of all lines in local units.
    float BlockHeight() const;
    // The block's vertical centre relative to the anchor, in local units (x is 0: the
    // horizontal side is the alignment's business).
    Vector2 BlockCentreOffset() const;

    Color tint() const override { return color; }
    void SetTint(Color c) override { color = c; }
};

// A mask shape: the alpha of its sprite (not drawn itself) limits where renderers whose
// material says "visibleInsideMask" (or "visibleOutsideMask") are drawn. It covers such
// renderers of every sorting layer, or, with isCustomRangeActive, those whose (layer, order)
// lies above (backSortingLayerName, backSortingOrder) and at most (frontSortingLayerName,
// frontSortingOrder). sortingLayerName is kept for scene files; it does not narrow the mask.
class SpriteMask : public Component {
public:
    SpriteMask();
    ~SpriteMask() override;
    void OnEnable() override;
    void OnDisable() override;

    const Sprite* sprite = nullptr;
    std::string sortingLayerName = "Default";
    bool isCustomRangeActive = false;
    std::string frontSortingLayerName = "Default";
    int frontSortingOrder = 0;
    std::string backSortingLayerName = "Default";
    int backSortingOrder = 0;

    template <class V> void Fields(V& v) {
        v("sprite", sprite);
        v("sortingLayerName", sortingLayerName);
        v("isCustomRangeActive", isCustomRangeActive);
        v("frontSortingLayerName", frontSortingLayerName);
        v("frontSortingOrder", frontSortingOrder);
        v("backSortingLayerName", backSortingLayerName);
        v("backSortingOrder", backSortingOrder);
    }

    Affine2 UnitToWorld() const;
    std::uint64_t creationSequence() const { return sequence_; }

private:
    friend struct RenderRegistry;
    std::uint64_t sequence_;
    int registryIndex_ = -1;
};

// Maps the unit square of a sprite (x right, y down) to its object's local units.
Affine2 SpriteUnitToLocal(const Sprite& sprite, bool flipX, bool flipY);

}  // namespace dressup
