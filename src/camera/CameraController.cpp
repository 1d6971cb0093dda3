/*
 * Moves and zooms the camera in one place, OnAfterFrame; the setters only store goals, speeds and
 * modes for it and return this so that calls chain. Nothing changes on screen until
 * AllowMove(true). While needFollow is set the goal comes from the followed object and posTarget
 * is ignored, so SetTarget shows an effect only after StopFollow. Starts and ends are found by
 * comparing this frame's distance to the goal with the flag left by the previous frame.
 */
#include "camera/CameraController.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

namespace {
Vector2 Plane(const Transform& t) { return Vector2(t.position()); }
}  // namespace

void CameraController::OnCreate() {
    instance = this;
    curCamera = GetComponent<Camera>();
    // Without this the first allowed frame would begin zooming towards 0.
    if (curCamera) targetScale = curCamera->orthographicSize;
    Log::Info("CameraController Awake", this);
}

float CameraController::Step(float current, float target, float speed) const {
    if (currentCameraMovementType == CameraMovementType::towards)
        return MoveTowards(current, target, Time::deltaTime() * speed);
    // With speed 1 and a frame of 0.02 s, going from 0 to 10 gives 0.2, then 0.396: the steps
    // shrink, so arrival has to be judged by a threshold.
    return Lerp(current, target, Time::deltaTime() * speed);
}

void CameraController::OnAfterFrame() {
    if (!moveAllowed) return;
    const bool wasMoving = isInMoveNow;
    const bool wasScaling = isInScaleNow;
    Transform& cam = transform();
    // A followed object that is gone leaves the camera where it is, zoom included.
    const bool lostFollow = needFollow && !trFollowFarget;
    if (!lostFollow) {
        Vector3 goal{posTarget.x, posTarget.y, -10};
        Vector2 reference = posTarget;
        if (needFollow) {
            reference = Plane(*trFollowFarget);
            goal = {reference.x + deltaFollow.x, reference.y + deltaFollow.y, -10};
        }
        const Vector3 now = cam.position();
        if (currentCameraMovementType == CameraMovementType::towards)
            cam.SetPosition(Vector3::MoveTowards(now, goal, Time::deltaTime() * speedMove));
        else
            cam.SetPosition(Vector3::Lerp(now, goal, Time::deltaTime() * speedMove));
        if (curCamera) curCamera->orthographicSize = Step(curCamera->orthographicSize, targetScale, speedScale);

        // Measured to the object itself, so an offset of 0.1 or more keeps counting as a move.
        isInMoveNow = Vector2::Distance(Plane(cam), reference) >= 0.1f;
        // The flag is already updated when handlers run, and a target they set is taken up in the
        // next frame. A target reached within a single frame, or already closer than 0.1, raises
        // neither event.
        if (isInMoveNow && !wasMoving) OnMoveStarted.Invoke();
        if (!isInMoveNow && wasMoving) OnMoveFinished.Invoke();
    }
    // Without a camera the size equals the target, so no zoom is ever reported as running.
    const float size = curCamera ? curCamera->orthographicSize : targetScale;
    isInScaleNow = std::fabs(targetScale - size) > 0.1f;
    if (isInScaleNow && !wasScaling) OnScaleStarted.Invoke();
    if (!isInScaleNow && wasScaling) OnScaleFinished.Invoke();
}

CameraController* CameraController::SetTarget(float _x, float _y) {
    posTarget = {_x, _y};
    return this;
}

CameraController* CameraController::SetTarget(Vector2 _vec) {
    posTarget = _vec;
    return this;
}

CameraController* CameraController::SetTarget(Transform* _tr) {
    // A null transform keeps the earlier target. The position is copied once, so later movement of
    // the object is not tracked as it is with SetFollow.
    if (_tr) posTarget = Plane(*_tr);
    return this;
}

CameraController* CameraController::SetTarget(Transform* _tr, float _deltaY) {
    if (_tr) posTarget = Plane(*_tr) + Vector2{0, _deltaY};
    return this;
}

CameraController* CameraController::SetTarget(const std::string& _targetName) {
    SceneObject* target = Engine::Get().FindObject(_targetName);
    if (!target) {
        Log::Error("НЕ НАЙДЕНА ЦЕЛЬ: " + _targetName, this);
        return this;
    }
    posTarget = Plane(target->transform());
    return this;
}

CameraController* CameraController::SetScale(float _sc) {
    targetScale = _sc;
    return this;
}

CameraController* CameraController::AllowMove(bool _allowed) {
    moveAllowed = _allowed;
    return this;
}

CameraController* CameraController::SetSpeedMove(float _speed) {
    speedMove = _speed;
    return this;
}

CameraController* CameraController::SetSpeedScale(float _speed) {
    speedScale = _speed;
    return this;
}

void CameraController::Follow(Transform* _tr) {
    // A null transform still switches following on; OnAfterFrame then treats the object as gone
    // and holds the camera still.
    trFollowFarget = _tr;
    needFollow = true;
}

CameraController* CameraController::SetFollow(Transform* _tr) {
    deltaFollow = {0, 0};
    Follow(_tr);
    return this;
}

CameraController* CameraController::SetFollow(const std::string& _tr) {
    deltaFollow = {0, 0};
    SceneObject* target = Engine::Get().FindObject(_tr);
    if (!target) {
        Log::Error("Не НАЙДЕНА ТОЧКА ЗА КОТОРОЙ СЛЕДИТЬ", this);
        return this;
    }
    Follow(&target->transform());
    return this;
}

CameraController* CameraController::SetFollow(Transform* _tr, float _deltaY) {
    deltaFollow = {0, _deltaY};
    Follow(_tr);
    return this;
}

CameraController* CameraController::SetFollow(Transform* _tr, Vector2 _delta) {
    deltaFollow = _delta;
    Follow(_tr);
    return this;
}

// Call it after SetFollow, because each SetFollow overwrites the offset.
CameraController* CameraController::SetDelta(Vector2 _delta) {
    deltaFollow = _delta;
    return this;
}

CameraController* CameraController::SetCameraMovementType(CameraMovementType _type) {
    currentCameraMovementType = _type;
    return this;
}

void CameraController::StopFollow() {
    // deltaFollow is not added, so a camera that was held at an offset moves on to the object
    // itself. If the object is gone, the camera heads for the posTarget set earlier.
    if (trFollowFarget) posTarget = Plane(*trFollowFarget);
    needFollow = false;
}
