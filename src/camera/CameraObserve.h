// CameraObserve: the observing camera the player pans. Only what the drag engine reads exists
// so far: the scene's instance and whether the current press is panning the camera.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

class CameraObserve : public dressup::Component {
public:
    // The scene's observing camera; none when the scene has none.
    static inline dressup::Ref<CameraObserve> instance;
    // The current press has moved the camera.
    bool IsScrollingNow = false;

    void OnCreate() override { instance = this; }
};
