/*
 * Turns a share of the screen into a world position and scale, using the camera position and half
 * height captured once in OnStart. OnAfterFrame calls Place again when the screen size differs
 * from the one last placed for. Without a main camera the half height stays 0, and that stops any
 * placing.
 */
#include "ui/ScreenAnchor.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/render/Camera.h"

using namespace dressup;

void ScreenAnchor::OnStart() {
    Camera* cam = Camera::main();
    if (!cam) {
        Log::Error("ScreenAnchor: no main camera, so " + sceneObject().Path() + " keeps its place", this);
        return;
    }
    _viewCentre = cam->transform().position();
    _viewHalfHeight = cam->orthographicSize;
    _scale = transform().localScale();
    Place();
}

void ScreenAnchor::OnAfterFrame() {
    if (isOnlyAtStart || _viewHalfHeight <= 0) return;
    if (Screen::width() != _placedWidth || Screen::height() != _placedHeight) Place();
}

void ScreenAnchor::Place() {
    _placedWidth = Screen::width();
    _placedHeight = Screen::height();
    if (_placedWidth <= 0 || _placedHeight <= 0) return;
    const float aspect = static_cast<float>(_placedWidth) / static_cast<float>(_placedHeight);
    const float halfW = _viewHalfHeight * aspect;
    const Vector3 p = transform().position();
    // The share 0..1 becomes -1..1 around the view centre: x = 0.75 with halfW = 8 lands 4 units
    // right of it.
    transform().SetPosition({_viewCentre.x + (viewportPoint.x * 2 - 1) * halfW,
                             _viewCentre.y + (viewportPoint.y * 2 - 1) * _viewHalfHeight, p.z});
    // Scaling starts from the stored _scale, so repeated calls do not compound. Aspect 1.5 against
    // a reference of 2 gives 0.75; wider screens stay at 1.
    const float k = referenceAspect > 0 ? std::min(1.0f, aspect / referenceAspect) : 1.0f;
    transform().SetLocalScale({_scale.x * k, _scale.y * k, _scale.z});
}
