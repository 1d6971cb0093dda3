// Two small components for the engine's demo scene (assets/scenes/Demo.json): a spinner and a
// component that logs what happens to it, so scripted runs can check the frame loop end to end.
#pragma once

#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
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

// An object the pointer can pick up by its collider and drop anywhere; where it was dropped is
// kept in the preferences (hundredths of a unit) and restored on the next run, so a scripted or
// browser run can check that saving survives a restart.
class DemoDraggable : public Component {
public:
    std::string prefsKey = "demoDrop";
    template <class V> void Fields(V& v) { v("prefsKey", prefsKey); }

    void OnStart() override {
        if (!Prefs::HasKey(prefsKey + "X")) return;
        const Vector3 p{Prefs::GetInt(prefsKey + "X") / 100.0f, Prefs::GetInt(prefsKey + "Y") / 100.0f,
                        transform().position().z};
        transform().SetPosition(p);
        Log::Info(sceneObject().name + " restored at " + Place(p), this);
    }
    void OnFrame() override {
        const Camera* camera = Camera::main();
        if (!camera) return;
        const Vector3 world = camera->ScreenToWorldPoint(Input::mousePosition());
        const Vector3 here = transform().position();
        if (Input::GetMouseButtonDown(0)) {
            Collider2D* hit = Physics2D::OverlapPoint({world.x, world.y});
            if (hit && &hit->sceneObject() == &sceneObject()) {
                _held = true;
                _grab = {here.x - world.x, here.y - world.y, 0};
                Log::Info("picked " + sceneObject().name, this);
            }
        }
        if (!_held) return;
        const Vector3 to{world.x + _grab.x, world.y + _grab.y, here.z};
        transform().SetPosition(to);
        if (Input::GetMouseButtonUp(0) || !Input::GetMouseButton(0)) {
            _held = false;
            Prefs::SetInt(prefsKey + "X", static_cast<int>(std::lround(to.x * 100)));
            Prefs::SetInt(prefsKey + "Y", static_cast<int>(std::lround(to.y * 100)));
            Log::Info("dropped " + sceneObject().name + " at " + Place(to), this);
        }
    }

private:
    static std::string Place(Vector3 p) {
        return std::to_string(std::lround(p.x * 100)) + " " + std::to_string(std::lround(p.y * 100));
    }
    bool _held = false;
    Vector3 _grab;
};

}  // namespace dressup
