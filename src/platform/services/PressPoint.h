// Where a scripted press lands on an object, and whether it reaches it there.
//
// The point: a screen point (pixels, origin bottom-left). Modules add providers (collider
// centre, renderer bounds, UI rectangle); the first, by ascending priority, that knows the
// object wins. Without any, the object's position as the main camera shows it.
//
// Whether it reaches: modules that take presses (the UI ray cast, the physics point query) add
// receivers, each answering which object its input would give a press at a screen point; asked
// by ascending priority, the first answer is where the press lands.
//
// Services sit below render, physics and ui: the camera's conversions and the screen size come
// in through setters (the render module sets them), so nothing here knows the camera.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace dressup {

class SceneObject;

namespace PressPoint {
using Provider = std::function<std::optional<Vector2>(const SceneObject&)>;
void AddProvider(int priority, Provider provider);
// As AddProvider, but replaces the provider added earlier under the same key, so installing a
// module twice in one engine does not pile up copies. Providers, converters and receivers belong
// to the engine: a fresh one has none until the modules install theirs.
void SetProvider(const std::string& key, int priority, Provider provider);
std::optional<Vector2> ScreenPointOf(const SceneObject& obj);
void ClearProviders();

// World point to screen point and back as the main camera shows it; nullopt while there is no
// camera.
using WorldToScreenFn = std::function<std::optional<Vector2>(Vector3)>;
void SetWorldToScreen(WorldToScreenFn fn);
std::optional<Vector2> WorldToScreen(Vector3 world);
using ScreenToWorldFn = std::function<std::optional<Vector2>(Vector2)>;
void SetScreenToWorld(ScreenToWorldFn fn);
std::optional<Vector2> ScreenToWorld(Vector2 screen);

// The screen's size in pixels; unset, every point counts as on the screen.
void SetScreenSize(std::function<Vector2()> size);
bool OnScreen(Vector2 p);

struct Receiver {
    // The object this module's input gives a press at a screen point, or none.
    std::function<SceneObject*(Vector2 screen)> at;
    // Whether the object itself can take a press through this module (a ray-cast graphic, a
    // collider), so a press that nothing takes has missed it.
    std::function<bool(const SceneObject&)> takes;
    // Whether it also takes the end of a drag (the interface does; the drop looks at every
    // collider under the pointer, so no collider hides another from it).
    bool coversDrops = false;
};
void SetReceiver(const std::string& key, int priority, Receiver receiver);

enum class Gesture { Press, DragEnd };
// Why a gesture aimed at `target` at screen point `p` would not reach it: "" when it would,
// else "off screen", "covered by \"NAME\"" or "not shown there". `held`: the object a drag
// carries, which never hides its own drop.
std::string WhyUnreachable(const SceneObject& target, Vector2 p, Gesture gesture, const SceneObject* held = nullptr);
}  // namespace PressPoint

}  // namespace dressup
