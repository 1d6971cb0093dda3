/*
 * Runs the tweens of one object as frame routines. Each public call puts its routine in one of
 * four slots (move, rotation, scale, colour), so a new tween replaces a running one of the same
 * kind while the other kinds go on beside it. A routine takes a step, waits for the end of the
 * frame, checks that its objects still exist and then tests for arrival. Position, rotation and
 * scale share step loops that ask a target function where to go, which lets one loop serve both
 * fixed and moving targets. Most moves finish through PublishMoveCompleted, which calls the
 * handlers; rotation, scale and colour only lower their flags.
 */
#include "toolkit/TransformItem.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "toolkit/ColorLimit.h"
#include "toolkit/PlaneMotion.h"

using namespace dressup;
using toolkit::kNoColors;
using toolkit::PlaneDistance;
using toolkit::SpritesIn;
using toolkit::StepInPlane;

namespace {

// Distance in world units that counts as arrived. A step that covers a fraction of the remaining
// way keeps getting shorter, so a test for exact equality could go on for very long.
constexpr float kArrived = 0.005f;
constexpr float kGravity = 9.8f;
// Refs, because an image or text may be destroyed between two frames of a colour tween.
struct UiGraphics {
    std::vector<Ref<UIImage>> images;
    std::vector<Ref<UIText>> texts;
};
// Takes inactive children too. The list is a snapshot: graphics added under the object later are
// not coloured by a tween already running.
UiGraphics GraphicsOf(Transform& go) {
    UiGraphics g;
    for (UIImage* i : go.sceneObject().GetComponentsInChildren<UIImage>(true)) g.images.emplace_back(i);
    for (UIText* t : go.sceneObject().GetComponentsInChildren<UIText>(true)) g.texts.emplace_back(t);
    return g;
}

// Targets for the step routines: a value fixed at the start, or the current value of another
// transform, whose loss ends the routine without a completion.
template <class T>
std::function<bool(T&)> FixedTarget(T value) {
    return [value](T& out) {
        out = value;
        return true;
    };
}

template <class T>
std::function<bool(T&)> TrackedTarget(Ref<Transform> to, T (Transform::*read)() const) {
    // The member function is read anew at each call, so a moving target is followed. False tells
    // the step loop that the target is gone.
    return [to, read](T& out) {
        if (!to) return false;
        out = (to.Get()->*read)();
        return true;
    };
}

}  // namespace

// --- slots and completion -------------------------------------------------------------------

RoutineHandle TransformItem::Restart(RoutineHandle& slot, Routine routine) {
    // The old routine has to stop before its handle is overwritten; otherwise nothing could stop
    // it any more and two routines would write to the same object each frame.
    slot.Stop();
    slot = StartRoutine(std::move(routine));
    return slot;
}

// Replaces all handlers. An empty handler just clears them, so a move started without one does not
// call those of an earlier move.
void TransformItem::SetOnMoveCompleted(DelMoveCompleted handler) {
    OnMoveCompleted.Clear();
    if (handler) OnMoveCompleted.Add(std::move(handler));
}

void TransformItem::PublishMoveCompleted() {
    // Lowered before the handlers run, so they see the move as finished. A handler may also start
    // the next move, whose raised flag would be wiped if this came after.
    isInMoveNow = false;
    // Once; the handlers stay for the next move that completes.
    OnMoveCompleted.Invoke(this);
}

TransformItem* TransformItem::MoveToCorrectPlace(Transform* _from, Transform* _to, float _speed, DelMoveCompleted _onCompleted) {
    // Stopped before the handlers are swapped, so the old move can never report its end to the new
    // move's handler.
    curMover.Stop();
    SetOnMoveCompleted(std::move(_onCompleted));
    Restart(curMover, IeMoveToCorrectPlace(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::MoveToCorrectPlace(Transform* _from, Vector3 _to, float _speed, DelMoveCompleted _onCompleted) {
    curMover.Stop();
    SetOnMoveCompleted(std::move(_onCompleted));
    Restart(curMover, IeMoveToCorrectPlace(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::FallDown(Transform* _from, float _minDownValue, float _speed, DelMoveCompleted _onCompleted) {
    curMover.Stop();
    SetOnMoveCompleted(std::move(_onCompleted));
    Restart(curMover, IeFallDown(_from, _minDownValue, _speed));
    return this;
}

TransformItem* TransformItem::GetOutOfScreenLeft(Transform* _from, float _speed) {
    // The handlers are not touched here: those set earlier are called when this move arrives.
    Restart(curMover, IeGetOutOsScreenLeft(_from, _speed));
    return this;
}

TransformItem* TransformItem::MoveToCorrectPlaceTowards(Transform* _from, Transform* _to, float _speed) {
    Restart(curMover, IeMoveToCorrectPlaceTowards(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::Rotate(Transform* _from, Transform* _to, float _speed) {
    Restart(curRotator, IeRotate(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::Rotate(Transform* _from, Vector3 _to, float _speed) {
    Restart(curRotator, IeRotate(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::Scale(Transform* _from, Transform* _to, float _speed) {
    Restart(curScaler, IeScale(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::Scale(Transform* _from, Vector3 _to, float _speed) {
    Restart(curScaler, IeScale(_from, _to, _speed));
    return this;
}

TransformItem* TransformItem::LerpColor(Transform* _go, float _colorTarget_a, float _speed) {
    Restart(curColorLerper, IeLerpColor(_go, _colorTarget_a, _speed));
    return this;
}

TransformItem* TransformItem::LerpColor(Transform* _go, Color _col, float _speed) {
    Restart(curColorLerper, IeLerpColor(_go, _col, _speed));
    return this;
}

TransformItem* TransformItem::LerpColorUI(Transform* _go, float _colorTarget_a, float _speed) {
    Restart(curColorLerper, IeLerpColorUI(_go, _colorTarget_a, _speed));
    return this;
}

void TransformItem::SetColor(Transform* _go, float _colorTarget_a, float) {
    // A running colour tween would write its own alpha again in the next frame and undo the value
    // set here.
    StopColorLerp();
    if (!_go) return;
    const auto sprites = SpritesIn(_go->sceneObject());
    if (sprites.empty()) {
        Log::Info(kNoColors, this);
        return;
    }
    // No frame passes between collecting the sprites and this loop, so the Refs are used without a
    // check.
    for (const auto& r : sprites) r->color.a = _colorTarget_a;
}

void TransformItem::SetColorUI(Transform* _go, float _colorTarget_a, float) {
    if (!_go) return;
    const UiGraphics g = GraphicsOf(*_go);
    if (g.images.empty()) {
        Log::Info(kNoColors, this);
        return;
    }
    for (const auto& i : g.images) i->color.a = _colorTarget_a;
    for (const auto& t : g.texts) t->color.a = _colorTarget_a;
}

// --- move routines --------------------------------------------------------------------------

Routine TransformItem::IeLerpMove(Ref<Transform> _from, std::function<bool(Vector3&)> target, float _speed) {
    Vector3 to;
    if (!_from || !target(to)) co_return;
    isInMoveNow = true;
    while (true) {
        StepInPlane(*_from, Vector2(to), _speed * Time::deltaTime());
        co_await EndOfFrame{};
        // A target or mover gone away ends the move without a completion.
        if (!_from || !target(to)) co_return;
        // Tested against the target just read again, so a target that moved away in the meantime
        // keeps the move going. The mover stays where it is, within kArrived, and is not snapped
        // onto the target.
        if (PlaneDistance(_from->position(), to) <= kArrived) break;
    }
    PublishMoveCompleted();
}

Routine TransformItem::IeMoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return IeLerpMove(_from, TrackedTarget(_to, &Transform::position), _speed);
}

Routine TransformItem::IeMoveToCorrectPlace(Ref<Transform> _from, Vector3 _to, float _speed) {
    return IeLerpMove(_from, FixedTarget(_to), _speed);
}

Routine TransformItem::IeGetOutOsScreenLeft(Ref<Transform> _from, float _speed) {
    // Fixed at the first step: 20 units beyond the left edge of what the camera shows.
    auto fixed = std::make_shared<std::optional<Vector3>>();
    return IeLerpMove(_from, [fixed, _from](Vector3& out) {
        if (!*fixed) {
            if (!_from) return false;
            const Camera* cam = Camera::main();
            // With the left edge at x = -9 the target is x = -29, at the height the mover has at
            // that moment.
            const float edge = cam ? cam->ScreenToWorldPoint({0, 0, 0}).x : _from->position().x;
            *fixed = Vector3{edge - 20, _from->position().y, 0};
        }
        out = **fixed;
        return true;
    }, _speed);
}

// Moves at constant speed, unlike IeLerpMove: speed 3 and a 0.02 s frame give 0.06 units per step,
// whatever the distance.
Routine TransformItem::IeMoveToCorrectPlaceTowards(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    if (!_from || !_to) co_return;
    isInMoveNow = true;
    while (true) {
        const Vector3 p = _from->position(), t = _to->position();
        const Vector2 next = Vector2::MoveTowards(Vector2(p), Vector2(t), _speed * Time::deltaTime());
        _from->SetPosition({next.x, next.y, 0});
        co_await EndOfFrame{};
        if (!_from || !_to) co_return;
        // Exact zero can be reached here because MoveTowards does not overshoot and lands on the
        // target itself. A target that has moved since the step keeps the loop running.
        if (PlaneDistance(_from->position(), _to->position()) == 0) break;
    }
    // Ends without a completion.
    isInMoveNow = false;
}

Routine TransformItem::IeFallDown(Ref<Transform> _from, float _minDownValue, float) {
    if (!_from) co_return;
    isInMoveNow = true;
    // From rest: the position is no velocity.
    Vector3 velocity{0, 0, 0};
    while (true) {
        const float dt = Time::deltaTime();
        // Velocity is updated before position. With 0.1 s frames the first step gives -0.98 and a
        // drop of 0.098, the second -1.96 and a drop of 0.196. Any z is kept, as only y has a
        // velocity.
        velocity.y -= kGravity * dt;
        _from->SetPosition(_from->position() + velocity * dt);
        // A limit of 0 means no limit: the fall then goes on until it is stopped or the object is
        // gone. Otherwise it ends at the first position below the limit and is not moved back up
        // to it.
        if (_minDownValue != 0 && _from->position().y < _minDownValue) break;
        co_await EndOfFrame{};
        if (!_from) co_return;
    }
    PublishMoveCompleted();
}

// --- rotation and scale ---------------------------------------------------------------------

Routine TransformItem::IeRotateTo(Ref<Transform> _from, std::function<bool(Quaternion&)> target, float _speed) {
    Quaternion to;
    if (!_from || !target(to)) co_return;
    isInRotateNow = true;
    while (true) {
        _from->SetRotation(Quaternion::Lerp(_from->rotation(), to, _speed * Time::deltaTime()));
        co_await EndOfFrame{};
        if (!_from || !target(to)) co_return;
        if (Quaternion::Approximately(_from->rotation(), to)) break;
    }
    isInRotateNow = false;
}

Routine TransformItem::IeRotate(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return IeRotateTo(_from, TrackedTarget(_to, &Transform::rotation), _speed);
}

Routine TransformItem::IeRotate(Ref<Transform> _from, Vector3 _to, float _speed) {
    // The angles become a quaternion once, at the start, so that the loop compares and blends like
    // with like.
    return IeRotateTo(_from, FixedTarget(Quaternion::Euler(_to)), _speed);
}

Routine TransformItem::IeScaleTo(Ref<Transform> _from, std::function<bool(Vector3&)> target, float _speed) {
    Vector3 to;
    if (!_from || !target(to)) co_return;
    isInScaleNow = true;
    float speed = _speed;
    while (true) {
        // The clamp is needed because speed can double each frame. Once the fraction reaches 1 the
        // scale lands on the target, and the arrival test below can succeed.
        const Vector3 next = Vector3::Lerp(_from->localScale(), to, Clamp01(speed * Time::deltaTime()));
        _from->SetLocalScale(next);
        // Close to the target the approach would crawl: speed up from here on.
        if (next.x > 0.98f * to.x) speed *= 2;
        co_await EndOfFrame{};
        if (!_from || !target(to)) co_return;
        // Arrival is judged by x alone; y and z move by the same fraction.
        if (Approximately(_from->localScale().x, to.x)) break;
    }
    isInScaleNow = false;
}

Routine TransformItem::IeScale(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    return IeScaleTo(_from, TrackedTarget(_to, &Transform::localScale), _speed);
}

Routine TransformItem::IeScale(Ref<Transform> _from, Vector3 _to, float _speed) {
    return IeScaleTo(_from, FixedTarget(_to), _speed);
}

// --- colour ---------------------------------------------------------------------------------

Routine TransformItem::IeLerpColor(Ref<Transform> _go, float _colorTarget_a, float _speed) {
    if (!_go) co_return;
    const std::vector<Ref<SpriteRenderer>> sprites = SpritesIn(_go->sceneObject());
    if (sprites.empty()) {
        Log::Info(kNoColors, this);
        co_return;
    }
    isInColorLerpNow = true;
    // One running alpha serves all sprites, starting from that of the first, so sprites with other
    // values join it at the first step. It is kept apart from the sprites because a limited one
    // may never show the target: with a limit of 0.5 and a target of 1 it stays at 0.5 while the
    // count goes on to 1.
    float alpha = sprites.front()->color.a;
    while (true) {
        const float fraction = _speed * Time::deltaTime();
        // The speed is alpha per second: at speed 2 and 0.02 s frames each step is 0.04, about 25
        // frames from 0 to 1.
        alpha = MoveTowards(alpha, _colorTarget_a, fraction);
        for (const Ref<SpriteRenderer>& ref : sprites) {
            SpriteRenderer* r = ref.Get();
            if (!r) continue;
            if (const ColorLimit* limit = r->GetComponent<ColorLimit>()) {
                // A sprite with a static colour ignores the target alpha and blends towards that
                // colour. Here the step is a fraction of the remainder, hence the clamp.
                if (limit->hasStaticColor()) r->color = Color::Lerp(r->color, limit->staticColor, Clamp01(fraction));
                else r->color.a = Clamp(alpha, 0, limit->colorLimit);
            } else {
                r->color.a = alpha;
            }
        }
        co_await EndOfFrame{};
        // Equality is enough, since MoveTowards ends exactly on the target.
        if (alpha == _colorTarget_a) break;
    }
    isInColorLerpNow = false;
}

Routine TransformItem::IeLerpColor(Ref<Transform> _go, Color _col, float _speed) {
    if (!_go) co_return;
    const std::vector<Ref<SpriteRenderer>> sprites = SpritesIn(_go->sceneObject());
    if (sprites.empty()) {
        Log::Info(kNoColors, this);
        co_return;
    }
    isInColorLerpNow = true;
    Color tracked;
    while (true) {
        const float fraction = Clamp01(_speed * Time::deltaTime());
        // Read before this frame's step, so the loop takes one more step after the first sprite
        // has come close. If that sprite is gone, the target stands in for it and the tween ends
        // after this frame.
        tracked = sprites.front() ? sprites.front()->color : _col;
        for (const Ref<SpriteRenderer>& ref : sprites) {
            SpriteRenderer* r = ref.Get();
            if (!r) continue;
            const ColorLimit* limit = r->GetComponent<ColorLimit>();
            // A limit without a static colour leaves the sprite out of this tween altogether.
            if (limit && !limit->hasStaticColor()) continue;
            r->color = Color::Lerp(r->color, limit ? limit->staticColor : _col, fraction);
        }
        co_await EndOfFrame{};
        if (Color::Approximately(tracked, _col)) break;
    }
    isInColorLerpNow = false;
}

Routine TransformItem::IeLerpColorUI(Ref<Transform> _go, float _colorTarget_a, float _speed) {
    if (!_go) co_return;
    const UiGraphics g = GraphicsOf(*_go);
    // Either kind of graphic is enough to go on, and the check guarantees that one of the two
    // front() calls below has an element.
    if (g.images.empty() && g.texts.empty()) {
        Log::Info(kNoColors, this);
        co_return;
    }
    isInColorLerpNow = true;
    // Texts alone start from the first text's alpha.
    float alpha = !g.images.empty() ? g.images.front()->color.a : g.texts.front()->color.a;
    while (true) {
        // Images and texts share this alpha, so they reach the target in the same frame even if
        // they started from different values. Graphics destroyed on the way are skipped and the
        // count goes on.
        alpha = MoveTowards(alpha, _colorTarget_a, _speed * Time::deltaTime());
        for (const auto& i : g.images)
            if (i) i->color.a = alpha;
        for (const auto& t : g.texts)
            if (t) t->color.a = alpha;
        co_await EndOfFrame{};
        if (alpha == _colorTarget_a) break;
    }
    isInColorLerpNow = false;
}
