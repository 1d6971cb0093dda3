// TransformItem: the per-object tween component. It runs at most one routine of each kind on its
// object (mover, rotator, scaler, colour changer); starting one stops the previous one of its
// kind. Callers normally go through TransformExtender, which adds the component on demand.
//
// A kind's flag (isInMoveNow, ...) is set by its routine's first step and cleared only when that
// routine reaches its end; a stopped routine leaves it set. A move that ends by itself publishes
// OnMoveCompleted once and leaves the handlers in place.
#pragma once

#include <functional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"

class TransformItem;
using DelMoveCompleted = std::function<void(TransformItem*)>;

class TransformItem : public dressup::Component {
public:
    bool isInMoveNow = false;
    bool isInScaleNow = false;
    bool isInRotateNow = false;
    bool isInColorLerpNow = false;
    // The slots: the routine last started in each, finished or not.
    dressup::RoutineHandle curMover;
    dressup::RoutineHandle curScaler;
    dressup::RoutineHandle curRotator;
    dressup::RoutineHandle curColorLerper;
    // Published when a move routine reaches its target.
    dressup::Event<TransformItem*> OnMoveCompleted;
    // A stored default speed; no routine reads it.
    float speedMove = 1;

    template <class V> void Fields(V& v) {
        v("isInMoveNow", isInMoveNow);
        v("isInScaleNow", isInScaleNow);
        v("isInRotateNow", isInRotateNow);
        v("isInColorLerpNow", isInColorLerpNow);
        v("speedMove", speedMove);
    }
    // Dumps only; the channel is shown as how many handlers it has.
    template <class V> void State(V& v) {
        v("curMover", curMover);
        v("curScaler", curScaler);
        v("curRotator", curRotator);
        v("curColorLerper", curColorLerper);
        v("OnMoveCompleted", OnMoveCompleted.size());
    }

    operator dressup::Transform*() { return &transform(); }

    // Mover slot. The first two and FallDown replace OnMoveCompleted by `_onCompleted` (none clears it).
    TransformItem* MoveToCorrectPlace(dressup::Transform* _from, dressup::Transform* _to, float _speed, DelMoveCompleted _onCompleted);
    TransformItem* MoveToCorrectPlace(dressup::Transform* _from, dressup::Vector3 _to, float _speed, DelMoveCompleted _onCompleted);
    // `_speed` is not used: the fall follows gravity from rest.
    TransformItem* FallDown(dressup::Transform* _from, float _minDownValue, float _speed, DelMoveCompleted _onCompleted);
    TransformItem* GetOutOfScreenLeft(dressup::Transform* _from, float _speed);
    TransformItem* MoveToCorrectPlaceTowards(dressup::Transform* _from, dressup::Transform* _to, float _speed);
    // Rotator slot; angles in degrees about x, y, z.
    TransformItem* Rotate(dressup::Transform* _from, dressup::Transform* _to, float _speed);
    TransformItem* Rotate(dressup::Transform* _from, dressup::Vector3 _to, float _speed);
    // Scaler slot.
    TransformItem* Scale(dressup::Transform* _from, dressup::Transform* _to, float _speed);
    TransformItem* Scale(dressup::Transform* _from, dressup::Vector3 _to, float _speed);
    // Colour slot.
    TransformItem* LerpColor(dressup::Transform* _go, float _colorTarget_a, float _speed);
    TransformItem* LerpColor(dressup::Transform* _go, dressup::Color _col, float _speed);
    TransformItem* LerpColorUI(dressup::Transform* _go, float _colorTarget_a, float _speed);
    // Stops the colour routine, then sets the sprites' alpha at once.
    void SetColor(dressup::Transform* _go, float _colorTarget_a, float _speed);
    // Sets the interface graphics' alpha at once; a running colour routine goes on.
    void SetColorUI(dressup::Transform* _go, float _colorTarget_a, float _speed);

    void StopMover() { curMover.Stop(); }
    void StopRotator() { curRotator.Stop(); }
    void StopScale() { curScaler.Stop(); }
    void StopColorLerp() { curColorLerper.Stop(); }
    TransformItem* SetSpeed(float _speed) {
        speedMove = _speed;
        return this;
    }

    // The routines, for callers that start them themselves.
    dressup::Routine IeMoveToCorrectPlace(dressup::Ref<dressup::Transform> _from, dressup::Ref<dressup::Transform> _to, float _speed);
    dressup::Routine IeMoveToCorrectPlace(dressup::Ref<dressup::Transform> _from, dressup::Vector3 _to, float _speed);
    dressup::Routine IeFallDown(dressup::Ref<dressup::Transform> _from, float _minDownValue, float _speed);
    dressup::Routine IeGetOutOsScreenLeft(dressup::Ref<dressup::Transform> _from, float _speed);
    dressup::Routine IeMoveToCorrectPlaceTowards(dressup::Ref<dressup::Transform> _from, dressup::Ref<dressup::Transform> _to, float _speed);
    dressup::Routine IeRotate(dressup::Ref<dressup::Transform> _from, dressup::Ref<dressup::Transform> _to, float _speed);
    dressup::Routine IeRotate(dressup::Ref<dressup::Transform> _from, dressup::Vector3 _to, float _speed);
    dressup::Routine IeScale(dressup::Ref<dressup::Transform> _from, dressup::Ref<dressup::Transform> _to, float _speed);
    dressup::Routine IeScale(dressup::Ref<dressup::Transform> _from, dressup::Vector3 _to, float _speed);
    dressup::Routine IeLerpColor(dressup::Ref<dressup::Transform> _go, float _colorTarget_a, float _speed);
    dressup::Routine IeLerpColor(dressup::Ref<dressup::Transform> _go, dressup::Color _col, float _speed);
    dressup::Routine IeLerpColorUI(dressup::Ref<dressup::Transform> _go, float _colorTarget_a, float _speed);

private:
    void SetOnMoveCompleted(DelMoveCompleted handler);
    void PublishMoveCompleted();
    dressup::RoutineHandle Restart(dressup::RoutineHandle& slot, dressup::Routine routine);
    // One move routine toward a target read by `target` every step.
    dressup::Routine IeLerpMove(dressup::Ref<dressup::Transform> _from, std::function<bool(dressup::Vector3&)> target, float _speed);
    dressup::Routine IeRotateTo(dressup::Ref<dressup::Transform> _from, std::function<bool(dressup::Quaternion&)> target, float _speed);
    dressup::Routine IeScaleTo(dressup::Ref<dressup::Transform> _from, std::function<bool(dressup::Vector3&)> target, float _speed);
};
