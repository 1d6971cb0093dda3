// Plane motion shared by the tweens: items move in x/y and sit at z = 0, so a depth left over from
// scene data never holds a move back from arriving.
#pragma once

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Transform.h"
#include "platform/render/Renderers.h"

namespace toolkit {

// Logged (by the callers) when a colour tween finds nothing to colour.
constexpr const char* kNoColors = "!!!!!!!!!!!!!!!! No Colors To Lerp";

inline float PlaneDistance(dressup::Vector3 a, dressup::Vector3 b) {
    return dressup::Vector2::Distance(dressup::Vector2(a), dressup::Vector2(b));
}

// One interpolation step toward goal by the fraction t (clamped to 0..1); z goes to 0.
inline void StepInPlane(dressup::Transform& tr, dressup::Vector2 goal, float t) {
    const dressup::Vector2 p = dressup::Vector2::Lerp(dressup::Vector2(tr.position()), goal, t);
    tr.SetPosition({p.x, p.y, 0});
}

// Collected once when a tween starts; Refs, because a sprite may go before the tween ends.
inline std::vector<dressup::Ref<dressup::SpriteRenderer>> SpritesIn(dressup::SceneObject& go) {
    std::vector<dressup::Ref<dressup::SpriteRenderer>> out;
    for (dressup::SpriteRenderer* r : go.GetComponentsInChildren<dressup::SpriteRenderer>(true)) out.emplace_back(r);
    return out;
}

}  // namespace toolkit
