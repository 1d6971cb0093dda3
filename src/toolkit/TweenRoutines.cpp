/*
 * Moves, turns, scales and recolours objects step by step, suspending after each step. Public
 * functions either loop themselves or forward to a shared routine. Some steps cover a fraction of
 * the remaining gap, slowing near the goal and ending by tolerance; others are bounded and keep an
 * even pace. Objects are held as Ref and tested again after a wait, because they may be destroyed
 * while the routine is suspended.
 */
#include "toolkit/TweenRoutines.h"

#include <vector>

#include "draggame/DragGame_Child.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"
#include "toolkit/PlaneMotion.h"

namespace StaticParams {

using namespace dressup;
using toolkit::kNoColors;
using toolkit::PlaneDistance;
using toolkit::SpritesIn;
using toolkit::StepInPlane;

namespace {

// A fraction step closes only part of the gap, so arrival is judged by distance. At speed 5 and
// 0.02 s frames a gap of 1 shrinks to 0.9, then 0.81, and gets below 0.005 after 51 steps.
constexpr float kPlaceTolerance = 0.005f;
// Ten times wider, so a returning item counts as home sooner: 29 steps for the same gap and frame
// time.
constexpr float kHomeTolerance = 0.05f;

// One alpha, started from the first sprite, is stepped and written to all the sprites, so sprites
// with different alphas become equal at the first step. From 0 toward 1 at speed 2, a 0.1 s frame
// writes 0.2.
Routine LerpSpriteAlpha(Ref<SceneObject> _go, float target, float speed, bool logEmpty) {
    if (!_go) co_return;
    const std::vector<Ref<SpriteRenderer>> sprites = SpritesIn(*_go);
    if (sprites.empty()) {
        if (logEmpty) Log::Error(kNoColors, _go.Get());
        co_return;
    }
    float alpha = sprites.front() ? sprites.front()->color.a : target;
    while (true) {
        alpha = MoveTowards(alpha, target, speed * Time::deltaTime());
        for (const auto& s : sprites)
            if (s) s->color.a = alpha;
        co_await EndOfFrame{};
        // The exact comparison works because the bounded step returns the target itself once it is
        // within reach.
        if (!_go || alpha == target) co_return;
    }
}

Routine LerpUiAlpha(Ref<SceneObject> _go, float target, float speed, std::map<std::string, float> exclude) {
    if (!_go) co_return;
    std::vector<Ref<UIImage>> images;
    std::vector<Ref<UIText>> texts;
    for (UIImage* i : _go->GetComponentsInChildren<UIImage>(true)) images.emplace_back(i);
    for (UIText* t : _go->GetComponentsInChildren<UIText>(true)) texts.emplace_back(t);
    // The starting alpha comes from the first image, so without images the texts stay as they are
    // too.
    if (images.empty()) {
        Log::Error(kNoColors, _go.Get());
        co_return;
    }
    float alpha = images.front()->color.a;
    while (true) {
        alpha = MoveTowards(alpha, target, speed * Time::deltaTime());
        for (const auto& img : images) {
            if (!img) continue;
            const auto ex = exclude.find(img->sceneObject().name);
            // An excluded image with the value 0.5 is written at 0.4 but not at 0.5 or above.
            // Fading in, it stops at the last alpha below its limit; fading out, it keeps its own
            // alpha until the shared one drops under the limit.
            if (ex == exclude.end() || alpha < ex->second) img->color.a = alpha;
        }
        for (const auto& t : texts)
            if (t) t->color.a = alpha;
        co_await EndOfFrame{};
        if (!_go || alpha == target) co_return;
    }
}

// Toward another transform's rotation (read at every step) when `followed`, else toward `_to`.
Routine RotateTowards(Ref<Transform> _from, Ref<Transform> _toTr, Quaternion _to, float speed) {
    // Fixed at the first run, so a followed target destroyed later ends the routine instead of
    // turning the object toward _to.
    const bool followed = static_cast<bool>(_toTr);
    while (true) {
        if (!_from || (followed && !_toTr)) co_return;
        const Quaternion goal = followed ? _toTr->rotation() : _to;
        _from->SetRotation(Quaternion::Lerp(_from->rotation(), goal, speed * Time::deltaTime()));
        co_await EndOfFrame{};
        if (!_from || (followed && !_toTr)) co_return;
        if (Quaternion::Approximately(_from->rotation(), followed ? _toTr->rotation() : _to)) co_return;
    }
}

Routine ScaleTo(Ref<Transform> _from, Vector3 _to, float speed) {
    while (true) {
        if (!_from) co_return;
        _from->SetLocalScale(Vector3::Lerp(_from->localScale(), _to, speed * Time::deltaTime()));
        co_await EndOfFrame{};
        if (!_from || Approximately(_from->localScale().x, _to.x)) co_return;
    }
}

}  // namespace

Routine MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to) { return MoveToCorrectPlace(_from, _to, 5.0f); }

Routine MoveToCorrectPlace(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    while (true) {
        if (!_from || !_to) co_return;
        StepInPlane(*_from, Vector2(_to->position()), _speed * Time::deltaTime());
        co_await EndOfFrame{};
        if (!_from || !_to) co_return;
        if (PlaneDistance(_from->position(), _to->position()) <= kPlaceTolerance) co_return;
    }
}

Routine MoveToCorrectPlace(Ref<Transform> _from, Vector3 _to, float _speed) {
    while (true) {
        if (!_from) co_return;
        StepInPlane(*_from, Vector2(_to), _speed * Time::deltaTime());
        co_await EndOfFrame{};
        if (!_from || PlaneDistance(_from->position(), _to) <= kPlaceTolerance) co_return;
    }
}

Routine MoveToCorrectPlaceTowards(Ref<Transform> _from, Ref<Transform> _to, float _speed) {
    while (true) {
        if (!_from || !_to) co_return;
        // The pace is even: 4 units at speed 2 take about 2 seconds. The target is read at every
        // step, so a moving one is followed.
        const Vector2 p = Vector2::MoveTowards(Vector2(_from->position()), Vector2(_to->position()),
                                                 _speed * Time::deltaTime());
        _from->SetPosition({p.x, p.y, 0});
        co_await EndOfFrame{};
        if (!_from || !_to) co_return;
        if (PlaneDistance(_from->position(), _to->position()) <= kPlaceTolerance) co_return;
    }
}

Routine MoveBack(Ref<Transform> _objectToMove) {
    if (!_objectToMove) co_return;
    Ref<Quorvin::DragGame_Child> item = _objectToMove->sceneObject().GetComponent<Quorvin::DragGame_Child>();
    if (!item) co_return;
    item->placed = false;
    // Set before the first step so the flag covers the whole trip. Leaving the loop by break
    // clears it below; co_return is taken there only when the item itself is gone.
    item->busyBack = true;
    while (true) {
        if (!item) co_return;
        if (!item->defaultPosition) break;  // no home left: stop here rather than stay busy
        StepInPlane(item->transform(), Vector2(item->defaultPosition->position()), 5.0f * Time::deltaTime());
        co_await EndOfFrame{};
        if (!item) co_return;
        if (!item->defaultPosition ||
            PlaneDistance(item->transform().position(), item->defaultPosition->position()) <= kHomeTolerance)
            break;
    }
    item->busyBack = false;
    if (auto* sr = item->GetComponent<SpriteRenderer>()) sr->sortingOrder = 1;
}

Routine Rotate(Ref<Transform> _from, Ref<Transform> _to) { return RotateTowards(_from, _to, {}, 1.0f); }
Routine Rotate(Ref<Transform> _from, Ref<Transform> _to, float _speed) { return RotateTowards(_from, _to, {}, _speed); }
Routine Rotate(Ref<Transform> _from, Quaternion _to, float _speed) { return RotateTowards(_from, nullptr, _to, _speed); }
Routine Rotate(Ref<Transform> _from, Vector3 _to, float _speed) {
    return RotateTowards(_from, nullptr, Quaternion::Euler(_to), _speed);
}

Routine Scale(Ref<Transform> _from, Ref<Transform> _to) {
    while (true) {
        if (!_from || !_to) co_return;
        // The fraction is the frame time itself, as with a speed of 1. With no end test, later
        // changes of the target's scale are followed too.
        _from->SetLocalScale(Vector3::Lerp(_from->localScale(), _to->localScale(), Time::deltaTime()));
        co_await EndOfFrame{};
    }
}

Routine Scale(Ref<Transform> _from, Vector3 _to) { return ScaleTo(_from, _to, 4.0f); }
Routine Scale(Ref<Transform> _from, Vector3 _to, float _speed) { return ScaleTo(_from, _to, _speed); }

Routine LerpColor(Ref<SceneObject> _go, float _colorTarget_a) { return LerpSpriteAlpha(_go, _colorTarget_a, 1.0f, false); }
// A whole-number alpha selects this overload, which stays silent when there are no sprites; the
// float overload with a speed logs an error.
Routine LerpColor(Ref<SceneObject> _go, int _colorTarget_a, float _speed) {
    return LerpSpriteAlpha(_go, static_cast<float>(_colorTarget_a), _speed, false);
}
Routine LerpColor(Ref<SceneObject> _go, float _colorTarget_a, float _speed) {
    return LerpSpriteAlpha(_go, _colorTarget_a, _speed, true);
}

Routine LerpColor(Ref<SceneObject> _go, Color _col, float _speed) {
    if (!_go) co_return;
    const std::vector<Ref<SpriteRenderer>> sprites = SpritesIn(*_go);
    if (sprites.empty()) {
        Log::Error(kNoColors, _go.Get());
        co_return;
    }
    const Ref<SpriteRenderer>& first = sprites.front();
    while (true) {
        // Each sprite blends from its own colour, unlike the alpha routines, so differences
        // between sprites shrink gradually.
        for (const auto& s : sprites)
            if (s) s->color = Color::Lerp(s->color, _col, _speed * Time::deltaTime());
        co_await EndOfFrame{};
        // The first sprite stands for all of them in the end test, and its destruction ends the
        // routine.
        if (!_go || !first || Color::Approximately(first->color, _col)) co_return;
    }
}

Routine LerpColorUI(Ref<SceneObject> _go, float _colorTarget_a, float _speed) {
    return LerpUiAlpha(_go, _colorTarget_a, _speed, {});
}
Routine LerpColorUI(Ref<SceneObject> _go, float _colorTarget_a, float _speed,
                    std::map<std::string, float> _list_Exclude) {
    return LerpUiAlpha(_go, _colorTarget_a, _speed, std::move(_list_Exclude));
}

// The starting x is read once and is the base of both legs. From 1 the scale rises to 1.2 and
// returns, about 0.2 s each way; from 2 it reaches 2.4 and needs about 0.4 s each way. y and z
// take the value of x.
Routine AnimScale(Ref<Transform> _tr) {
    if (!_tr) co_return;
    const float defaultX = _tr->localScale().x;
    const float target = 1.2f * defaultX;
    const float goals[2] = {target, defaultX};
    for (const float goal : goals) {
        do {
            if (!_tr) co_return;
            const float s = MoveTowards(_tr->localScale().x, goal, Time::deltaTime());
            _tr->SetLocalScale({s, s, s});
            co_await NextFrame{};
            if (!_tr) co_return;
        } while (_tr->localScale().x != goal);
    }
}

}  // namespace StaticParams
