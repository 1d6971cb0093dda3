/*
 * Turns static calls on a transform into calls on the TransformItem of its object. Each operation
 * first goes through Item, which checks the transform and finds or adds the component, and then
 * forwards its arguments; the tween itself runs in the component. Because all calls for one object
 * reach the same component, a new tween can replace a running one of its kind. OnComplete works on
 * the component returned, so it is chained after the call that starts the move.
 */
#include "toolkit/TransformExtender.h"

#include <string>

#include "platform/core/Log.h"

using namespace dressup;

// The only place where the component is created. An existing one must be reused, since it holds
// the running tweens and their state; a second one would move the same object in competition with
// it.
TransformItem* TransformExtender::Item(Transform* _from, const char* operation) {
    if (!_from) {
        // No portable call stack here: the entry point that was called stands in for it.
        Log::Error(std::string("_from == null\n") + "at TransformExtender." + operation);
        return nullptr;
    }
    SceneObject& o = _from->sceneObject();
    if (TransformItem* ti = o.GetComponent<TransformItem>()) return ti;
    return &o.AddComponent<TransformItem>();
}

// The handler replaces those of earlier moves, and leaving it out clears them too. A handler added
// through OnComplete before this call is therefore lost.
TransformItem* TransformExtender::MoveTo(Transform* _from, Transform* _to, float _speed, DelMoveCompleted _onCompleted) {
    TransformItem* ti = Item(_from, "MoveTo");
    return ti ? ti->MoveToCorrectPlace(_from, _to, _speed, std::move(_onCompleted)) : nullptr;
}

TransformItem* TransformExtender::MoveTo(Transform* _from, Vector3 _to, float _speed, DelMoveCompleted _onCompleted) {
    TransformItem* ti = Item(_from, "MoveTo");
    return ti ? ti->MoveToCorrectPlace(_from, _to, _speed, std::move(_onCompleted)) : nullptr;
}

TransformItem* TransformExtender::FallDown(Transform* _from, float _minDownValue, float _speed, DelMoveCompleted _onCompleted) {
    TransformItem* ti = Item(_from, "FallDown");
    return ti ? ti->FallDown(_from, _minDownValue, _speed, std::move(_onCompleted)) : nullptr;
}

// Unlike MoveTo and FallDown, this leaves the handlers already on the component in place, and they
// are called when the object arrives.
TransformItem* TransformExtender::GetOutOsScreenLeft(Transform* _from, float _speed) {
    TransformItem* ti = Item(_from, "GetOutOsScreenLeft");
    return ti ? ti->GetOutOfScreenLeft(_from, _speed) : nullptr;
}

void TransformExtender::MoveTowardsTo(Transform* _from, Transform* _to, float _speed) {
    if (TransformItem* ti = Item(_from, "MoveTowardsTo")) ti->MoveToCorrectPlaceTowards(_from, _to, _speed);
}

// Asking is not free of side effects: an object without the component gets one, and then the
// answer is false. A none transform is logged and also gives false.
bool TransformExtender::IsInMoveNow(Transform* _from) {
    TransformItem* ti = Item(_from, "IsInMoveNow");
    return ti && ti->isInMoveNow;
}

TransformItem* TransformExtender::RotateTo(Transform* _from, Transform* _to, float _speed) {
    TransformItem* ti = Item(_from, "RotateTo");
    return ti ? ti->Rotate(_from, _to, _speed) : nullptr;
}

TransformItem* TransformExtender::RotateTo(Transform* _from, Vector3 _to, float _speed) {
    TransformItem* ti = Item(_from, "RotateTo");
    return ti ? ti->Rotate(_from, _to, _speed) : nullptr;
}

TransformItem* TransformExtender::RotateTo(Transform* _from, float _toZ, float _speed) {
    TransformItem* ti = Item(_from, "RotateTo");
    if (!ti) return nullptr;
    // Read only after Item has ruled out a none transform. With current angles (10, 20, 30) and
    // _toZ = 90 the target is (10, 20, 90), fixed at the time of the call.
    const Vector3 now = _from->eulerAngles();
    return ti->Rotate(_from, Vector3{now.x, now.y, _toZ}, _speed);
}

bool TransformExtender::IsInRotateNow(Transform* _from) {
    TransformItem* ti = Item(_from, "IsInRotateNow");
    return ti && ti->isInRotateNow;
}

TransformItem* TransformExtender::Scale(Transform* _from, Vector3 _to, float _speed) {
    TransformItem* ti = Item(_from, "Scale");
    return ti ? ti->Scale(_from, _to, _speed) : nullptr;
}

TransformItem* TransformExtender::Scale(Transform* _from, Transform* _to, float _speed) {
    TransformItem* ti = Item(_from, "Scale");
    return ti ? ti->Scale(_from, _to, _speed) : nullptr;
}

bool TransformExtender::IsInScaleNow(Transform* _from) {
    TransformItem* ti = Item(_from, "IsInScaleNow");
    return ti && ti->isInScaleNow;
}

TransformItem* TransformExtender::LerpColor(Transform* _from, float _colorTarget_a, float _speed) {
    TransformItem* ti = Item(_from, "LerpColor");
    return ti ? ti->LerpColor(_from, _colorTarget_a, _speed) : nullptr;
}

TransformItem* TransformExtender::LerpColor(Transform* _from, Color _col, float _speed) {
    TransformItem* ti = Item(_from, "LerpColor");
    return ti ? ti->LerpColor(_from, _col, _speed) : nullptr;
}

// A none object is passed on as a none transform, so that Item does the logging; the message then
// names LerpColor.
TransformItem* TransformExtender::LerpColor(SceneObject* _from, float _colorTarget_a, float _speed) {
    return LerpColor(_from ? &_from->transform() : nullptr, _colorTarget_a, _speed);
}

TransformItem* TransformExtender::LerpColorUI(SceneObject* _from, float _colorTarget_a, float _speed) {
    Transform* t = _from ? &_from->transform() : nullptr;
    TransformItem* ti = Item(t, "LerpColorUI");
    return ti ? ti->LerpColorUI(t, _colorTarget_a, _speed) : nullptr;
}

void TransformExtender::SetColor(Transform* _from, float _colorTarget_a, float _speed) {
    // The alpha is set within this call and no routine is started.
    if (TransformItem* ti = Item(_from, "SetColor")) ti->SetColor(_from, _colorTarget_a, _speed);
}

void TransformExtender::SetColorUI(Transform* _from, float _colorTarget_a, float _speed) {
    if (TransformItem* ti = Item(_from, "SetColorUI")) ti->SetColorUI(_from, _colorTarget_a, _speed);
}

TransformItem* TransformExtender::GetTI(Transform* _from, Vector3, float, DelMoveCompleted) { return Item(_from, "GetTI"); }

// Adds to the handlers already present instead of replacing them, so several calls can be chained.
// An empty _onCompleted adds nothing, but the component is still returned.
TransformItem* TransformExtender::OnComplete(TransformItem* _ti, DelMoveCompleted _onCompleted) {
    if (!_ti) {
        Log::Error(std::string("_from == null\n") + "at TransformExtender.OnComplete");
        return nullptr;
    }
    // The handler holds the component through a Ref and checks it before use, so the stored
    // function does not keep a bare pointer.
    if (_onCompleted) _ti->OnMoveCompleted.Add(*_ti, [ti = Ref<TransformItem>(_ti), fn = std::move(_onCompleted)](TransformItem*) {
        if (ti) fn(ti.Get());
    });
    return _ti;
}
