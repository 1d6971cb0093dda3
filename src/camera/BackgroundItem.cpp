/*
 * Draws the random drift point and speed that BackgroundController::StartMove gives the camera for
 * each leg.
 */
#include "camera/BackgroundItem.h"

#include "platform/core/Engine.h"

using namespace dressup;

Vector2 BackgroundItem::GetRandomPos() const {
    const float x = Random::Range(maxLeft, maxRight);
    const float y = Random::Range(maxBottom, maxTop);
    return {x, y};
}

float BackgroundItem::GetRandomSpeed() const { return Random::Range(minSpeed, maxSpeed); }
