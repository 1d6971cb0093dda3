// CameraController: moves the scene's orthographic camera towards a point (or keeps it on a
// followed object) and zooms it towards a target size, after every frame's updates. Starting and
// finishing a move or a zoom is announced once on the class-level channels.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/event/Event.h"
#include "platform/render/Camera.h"

class CameraController : public dressup::Component {
public:
    // lerp: each frame covers frame time x speed of the remaining way; towards: at most
    // frame time x speed world units (or size units for the zoom).
    enum class CameraMovementType : std::int32_t { lerp = 0, towards = 1 };
    using DelAction = dressup::Event<>;

    static inline DelAction OnMoveStarted;
    static inline DelAction OnMoveFinished;
    static inline DelAction OnScaleStarted;
    static inline DelAction OnScaleFinished;
    static inline dressup::Ref<CameraController> instance;

    // Nothing moves or zooms while it is off.
    bool moveAllowed = false;
    float speedMove = 1;
    float speedScale = 1;
    dressup::Ref<dressup::Camera> curCamera;
    // Added to the followed object's position to make the goal.
    dressup::Vector2 deltaFollow;
    bool needFollow = false;
    dressup::Vector2 posTarget;
    dressup::Ref<dressup::Transform> trFollowFarget;
    // Orthographic size to reach; the camera's own size on creation.
    float targetScale = 0;
    bool isInMoveNow = false;
    bool isInScaleNow = false;
    CameraMovementType currentCameraMovementType = CameraMovementType::lerp;

    template <class V> void Fields(V& v) {
        v("moveAllowed", moveAllowed);
        v("speedMove", speedMove);
        v("speedScale", speedScale);
        v("curCamera", curCamera);
        v("deltaFollow", deltaFollow);
        v("needFollow", needFollow);
        v("posTarget", posTarget);
        v("trFollowFarget", trFollowFarget);
        v("targetScale", targetScale);
        v("isInMoveNow", isInMoveNow);
        v("isInScaleNow", isInScaleNow);
        v("currentCameraMovementType", currentCameraMovementType);
    }

    void OnCreate() override;
    void OnAfterFrame() override;

    CameraController* SetTarget(float _x, float _y);
    CameraController* SetTarget(dressup::Vector2 _vec);
    CameraController* SetTarget(dressup::Transform* _tr);
    CameraController* SetTarget(dressup::Transform* _tr, float _deltaY);
    CameraController* SetTarget(const std::string& _targetName);
    CameraController* SetScale(float _sc);
    CameraController* AllowMove(bool _allowed);
    CameraController* SetSpeedMove(float _speed);
    CameraController* SetSpeedScale(float _speed);
    CameraController* SetFollow(dressup::Transform* _tr);
    CameraController* SetFollow(const std::string& _tr);
    CameraController* SetFollow(dressup::Transform* _tr, float _deltaY);
    CameraController* SetFollow(dressup::Transform* _tr, dressup::Vector2 _delta);
    CameraController* SetDelta(dressup::Vector2 _delta);
    CameraController* SetCameraMovementType(CameraMovementType _type);

    // Goes on to the followed object's present place and stops following.
    void StopFollow();
    bool IsCameraInMoveNow() const { return isInMoveNow; }

private:
    void Follow(dressup::Transform* _tr);
    float Step(float current, float target, float speed) const;
};
