// Two small components for the engine's demo scene (assets/scenes/Demo.json): a spinner and a
// component that logs what happens to it, so scripted runs can check the frame loop end to end.
#pragma once

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/services/Input.h"

namespace dressup {

class DemoSpinner : public Component {
public:
    float degreesPerSecond = 90;
    template <class V> void Fields(V& v) { v("degreesPerSecond", degreesPerSecond); }
    void OnFrame() override {
        Vector3 e = transform().localEulerAngles();
        e.z += degreesPerSecond * Time::deltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

class DemoLogger : public Component {
public:
    std::string message = "Demo started";
    int everyFrames = 0;
    Ref<SceneObject> target;
    template <class V> void Fields(V& v) {
        v("message", message);
        v("everyFrames", everyFrames);
        v("target", target);
    }
    void OnStart() override { Log::Info(message + (target ? " with " + target->name : std::string()), this); }
    void OnFrame() override {
        if (everyFrames > 0 && Time::frameCount() % everyFrames == 0)
            Log::Info("frame " + std::to_string(Time::frameCount()), this);
        if (Input::GetMouseButtonDown(0)) Log::Info("pointer down", this);
        if (Input::GetMouseButtonUp(0)) Log::Info("pointer up", this);
        if (Input::GetKeyDown(KeyCode::Q)) Log::Info("key Q", this);
    }
};

}  // namespace dressup
