// Camera: an orthographic camera, and Screen, the size of what the player sees.
//
// Screen points are pixels with the origin at the bottom-left; viewport points are 0..1 over
// the screen; world points are scene units. z of a screen or viewport point is the distance in
// front of the camera (the camera looks along +z), kept through the conversions.
// The camera's rotation is ignored: the view is always axis-aligned, centred on the camera's
// world position (x, y).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace dressup {

namespace Screen {
int width();
int height();
// Back ends (and --screen WxH in headless runs) set the size.
void SetSize(int width, int height);
}  // namespace Screen

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    // Half the view's height in world units.
    float orthographicSize = 3.6f;
    Color backgroundColor = Color::FromBytes(168, 222, 255);
    // The main camera is the earliest-made enabled camera on an active object with isMain set.
    bool isMain = true;
    // Cameras draw in ascending depth; canvases in camera mode follow their camera.
    float depth = 0;

    template <class V> void Fields(V& v) {
        v("orthographicSize", orthographicSize);
        v("backgroundColor", backgroundColor);
        v("isMain", isMain);
        v("depth", depth);
    }

    // The earliest-made of them; nullptr when the scene has none. Valid in every hook of a
    // loaded scene, OnCreate of objects listed before the camera included.
    static Camera* main();
    // Width over height of the screen.
    float aspect() const;

    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToViewportPoint(Vector3 screen) const;
    Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    // World units per screen pixel.
    float UnitsPerPixel() const;
    // World to screen pixels with the origin at the TOP-left (for draw lists).
    Affine2 WorldToTopLeftScreen() const;
    // The world rectangle the camera shows (x, y = its bottom-left corner).
    Rect WorldViewRect() const;
};

}  // namespace dressup
