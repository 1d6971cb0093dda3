// CameraObserve: the observing camera the player pans. A press on the scene (not on the
// interface) drags the view so the grabbed world point stays under the finger; a quick flick
// coasts on with decaying speed; the view never leaves the Borders sprite (less the offsets).
// A script can make the camera glide to an object. IsScrollingNow tells the drag engine that the
// current press is a pan, not a click.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"

class CameraObserve : public dressup::Component {
public:
    // The scene's observing camera; none when the scene has none.
    static inline dressup::Ref<CameraObserve> instance;

    // Its world bounds limit what the camera may show.
    dressup::Ref<dressup::SpriteRenderer> Borders;
    bool UseInertia = true;
    // Factor applied to the coasting speed every frame.
    float InertiaReduse = 0.8f;
    // World units by which the allowed range of the camera's centre is pulled in from each side.
    float LeftOffset = 2, RightOffset = 2, UpOffset = 2, DownOffset = 2;
    // Allowed range of the camera's centre.
    dressup::Vector2 _minBorders, _maxBorders;
    // The camera on the same object, found before the first frame.
    dressup::Ref<dressup::Camera> _camera;
    // World point under the pointer when the tracked press began.
    dressup::Vector2 _beginPressWordPos;
    // The last drag offset.
    dressup::Vector2 _swipeWord;
    // Viewport point where the tracked press began; empty when no press is tracked.
    std::optional<dressup::Vector2> _beginPressViewportPos;
    // Game time (seconds) the tracked press began.
    float _timeStartSwipe = -1;
    // Unit direction and speed (world units per second) of the coasting.
    dressup::Vector2 _swipeDirection;
    float _acceleration = 0;
    // The current press has moved the camera.
    bool IsScrollingNow = false;
    // Pan horizontally only: this component never changes the camera's y.
    bool onlyXScroll = false;
    // Gliding to `target`.
    bool isCameraInMoveByScript = false;
    dressup::Ref<dressup::Transform> target;
    float speedScriptMove = 1;
    // Added to the target's position for the glide.
    float scriptDeltaX = 0, scriptDeltaY = 0;

    template <class V> void Fields(V& v) {
        v("Borders", Borders);
        v("UseInertia", UseInertia);
        v("InertiaReduse", InertiaReduse);
        v("LeftOffset", LeftOffset);
        v("RightOffset", RightOffset);
        v("UpOffset", UpOffset);
        v("DownOffset", DownOffset);
        v("_minBorders", _minBorders);
        v("_maxBorders", _maxBorders);
        v("_camera", _camera);
        v("_beginPressWordPos", _beginPressWordPos);
        v("_swipeWord", _swipeWord);
        v("_beginPressViewportPos", _beginPressViewportPos);
        v("_timeStartSwipe", _timeStartSwipe);
        v("_swipeDirection", _swipeDirection);
        v("_acceleration", _acceleration);
        v("IsScrollingNow", IsScrollingNow);
        v("onlyXScroll", onlyXScroll);
        v("isCameraInMoveByScript", isCameraInMoveByScript);
        v("target", target);
        v("speedScriptMove", speedScriptMove);
        v("scriptDeltaX", scriptDeltaX);
        v("scriptDeltaY", scriptDeltaY);
    }

    void OnCreate() override;
    void OnStart() override;
    void OnAfterFrame() override;

    // Enables or disables the component; enabling forgets the tracked press.
    void EnableDisable(bool _enable);
    // Starts a glide to `_target` at `_speed`.
    CameraObserve& SetTarget(dressup::Transform* _target, float _speed);
    CameraObserve& SetScriptMoveDelta(float _x, float _y);
    // Recomputes the allowed range of the camera's centre from Borders and the view size.
    void CalculateBorders();

private:
    // The camera and Borders exist (reported once when they do not).
    bool CanWork();
    void PlaceCamera(dressup::Vector2 at);
    void PanStep();
    void PressStart();
    dressup::Vector2 PointerWorld() const;
    dressup::Vector2 PointerViewport() const;

    // Not in dumps: a cache key of the borders' transform and a log-once flag.
    std::uint64_t bordersVersion_ = 0;
    bool reported_ = false;
};
