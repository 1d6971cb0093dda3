// TransformExtender: the class-level entry points of the tween component. Each finds or adds the
// TransformItem of `_from`'s object, starts the routine there and returns the component, so a
// completion handler can be chained with OnComplete. A none `_from` is logged and ignored.
#pragma once

#include "platform/core/SceneObject.h"
#include "toolkit/TransformItem.h"

class TransformExtender {
public:
    static TransformItem* MoveTo(dressup::Transform* _from, dressup::Transform* _to, float _speed, DelMoveCompleted _onCompleted = nullptr);
    static TransformItem* MoveTo(dressup::Transform* _from, dressup::Vector3 _to, float _speed, DelMoveCompleted _onCompleted = nullptr);
    static TransformItem* FallDown(dressup::Transform* _from, float _minDownValue, float _speed, DelMoveCompleted _onCompleted = nullptr);
    static TransformItem* GetOutOsScreenLeft(dressup::Transform* _from, float _speed);
    static void MoveTowardsTo(dressup::Transform* _from, dressup::Transform* _to, float _speed);
    static bool IsInMoveNow(dressup::Transform* _from);

    static TransformItem* RotateTo(dressup::Transform* _from, dressup::Transform* _to, float _speed);
    static TransformItem* RotateTo(dressup::Transform* _from, dressup::Vector3 _to, float _speed);
    // To (current x angle, current y angle, _toZ).
    static TransformItem* RotateTo(dressup::Transform* _from, float _toZ, float _speed);
    static bool IsInRotateNow(dressup::Transform* _from);

    static TransformItem* Scale(dressup::Transform* _from, dressup::Vector3 _to, float _speed);
    static TransformItem* Scale(dressup::Transform* _from, dressup::Transform* _to, float _speed);
    static bool IsInScaleNow(dressup::Transform* _from);

    static TransformItem* LerpColor(dressup::Transform* _from, float _colorTarget_a, float _speed);
    static TransformItem* LerpColor(dressup::Transform* _from, dressup::Color _col, float _speed);
    static TransformItem* LerpColor(dressup::SceneObject* _from, float _colorTarget_a, float _speed);
    static TransformItem* LerpColorUI(dressup::SceneObject* _from, float _colorTarget_a, float _speed);
    static void SetColor(dressup::Transform* _from, float _colorTarget_a, float _speed);
    static void SetColorUI(dressup::Transform* _from, float _colorTarget_a, float _speed);

    // Only finds or adds the component; the other arguments are not used.
    static TransformItem* GetTI(dressup::Transform* _from, dressup::Vector3 _to = {}, float _speed = 0, DelMoveCompleted _onCompleted = nullptr);
    // Adds a handler to `_ti`'s OnMoveCompleted that calls `_onCompleted` with `_ti`.
    static TransformItem* OnComplete(TransformItem* _ti, DelMoveCompleted _onCompleted);

private:
    // The component of `_from`'s object (added when missing), or none after logging.
    static TransformItem* Item(dressup::Transform* _from, const char* operation);
};
