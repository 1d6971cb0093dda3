// Sprite: a rectangle of a texture with a pivot and a pixels-per-unit scale.
// Loaded from PNG through Resources ("Sprites/UI/Button_Ok"); the pivot and pixels per unit come
// from an optional side file "<name>.sprite.json" ({"pivot": [0.5, 0.5], "pixelsPerUnit": 200}),
// else from the project defaults in assets/project.json.
#pragma once

#include <memory>
#include <string>

#include "platform/core/Math.h"
#include "platform/render/Texture.h"

namespace dressup {

struct Sprite {
    std::string name;
    std::shared_ptr<Texture> texture;
    Rect rect;                  // pixels within the texture (x, y from the top-left corner)
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of the rect, from its bottom-left corner
    float pixelsPerUnit = 100;
    // Size in world units.
    Vector2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};

}  // namespace dressup
