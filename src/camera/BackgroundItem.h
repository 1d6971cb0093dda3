// BackgroundItem: one of a game scene's alternative backgrounds, with the rectangle the camera
// drifts in while it is shown and the range of the drift's speed.
#pragma once

#include "camera/CameraController.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

class BackgroundItem : public dressup::Component {
public:
    // World units: x of the drift targets runs from maxLeft to maxRight, y from maxBottom to maxTop.
    float maxLeft = 0;
    float maxRight = 0;
    float maxTop = 0;
    float maxBottom = 0;
    float minSpeed = 0;
    float maxSpeed = 0;

    template <class V> void Fields(V& v) {
        v("maxLeft", maxLeft);
        v("maxRight", maxRight);
        v("maxTop", maxTop);
        v("maxBottom", maxBottom);
        v("minSpeed", minSpeed);
        v("maxSpeed", maxSpeed);
    }

    // x drawn first, then y; both ends included.
    dressup::Vector2 GetRandomPos() const;
    float GetRandomSpeed() const;
    CameraController::CameraMovementType GetMoveType() const { return CameraController::CameraMovementType::lerp; }
};
