/*
 * Takes in dropped items, reports the highest sprite order, picks random landing points and swings
 * the target's scale as a hint. The scale measured on creation is the rest size the hint swings
 * from and returns to. One routine handle serves both the swing and the return, so each hint call
 * replaces the motion before it.
 */
#include "draggame/DragGame_Parent.h"

#include <algorithm>
#include <vector>

#include "draggame/DragGame_Child.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Renderers.h"
#include "toolkit/TweenRoutines.h"

namespace Quorvin {

using namespace dressup;

void DragGame_Parent::OnCreate() {
    anim = GetComponent<Animator>();
    defaultScale = transform().localScale();
}

void DragGame_Parent::DropCorrect(DragGame_Child* _dgc) {
    // Handlers still see the old item in currentHoldedChild.
    OnHoldedChildChanged.Invoke(this, currentHoldedChild.Get(), _dgc);
    currentHoldedChild = _dgc;
    isParentTaken = !isAllowMultipleUse;
}

int DragGame_Parent::GetMaxOrderValue(int fallback) const {
    std::vector<SpriteRenderer*> sprites = GetComponentsInChildren<SpriteRenderer>(false);
    if (sprites.empty()) {
        Log::Error("Нет ни одного рендерера!", this);
        return fallback;
    }
    // Ascending order puts the highest value last: orders 3, 7, 5 become 3, 5, 7 and 7 is
    // returned. Sorting layers are not compared.
    std::stable_sort(sprites.begin(), sprites.end(),
                     [](const SpriteRenderer* a, const SpriteRenderer* b) { return a->sortingOrder < b->sortingOrder; });
    return sprites.back()->sortingOrder;
}

Vector2 DragGame_Parent::GetRandomPosInsideCollider() const {
    const float x = Random::Range(-1.0f, 1.0f);
    const float y = Random::Range(-1.0f, 1.0f);
    (void)Random::Range(-1.0f, 1.0f);  // z is drawn too, so the sequence of draws stays the same
    // A draw of (1, -1) becomes the local corner (0.5, -0.5), then follows the target's transform.
    // The collider's real size is not read.
    if (GetComponent<BoxCollider2D>() || GetComponent<PolygonCollider2D>())
        return Vector2(transform().TransformPoint({x * 0.5f, y * 0.5f, 0}));
    return {x, y};
}

void DragGame_Parent::SetHelper(bool _on) {
    // Both routines write the local scale, so the running one must end before the next starts.
    ieAnimScaler.Stop();
    if (_on) ieAnimScaler = StartRoutine(AnimScaler());
    else ieAnimScaler = StartRoutine(StaticParams::Scale(&transform(), defaultScale, 1.0f));
}

Routine DragGame_Parent::AnimScaler() {
    const float kGrow = 0.15f;
    Vector3 s = transform().localScale();
    Vector2 goal{s.x + kGrow, s.y + kGrow};
    while (true) {
        s = transform().localScale();
        // The first goal depends on the starting scale: begun at 1.05 with a default of 1, the
        // swing rises to 1.2, falls to 1, then moves between 1 and 1.15.
        if (Approximately(s.x, goal.x)) {
            goal = Approximately(s.x, defaultScale.x)
                       ? Vector2{defaultScale.x + kGrow, defaultScale.y + kGrow}
                       : Vector2{defaultScale.x, defaultScale.y};
        }
        const Vector2 next = Vector2::MoveTowards(Vector2{s.x, s.y}, goal, Time::deltaTime());
        transform().SetLocalScale({next.x, next.y, 0});
        co_await NextFrame{};
    }
}

}  // namespace Quorvin
