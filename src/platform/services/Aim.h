// Where a scripted press aims at an object: a screen point (pixels, origin bottom-left).
// Modules add providers (collider centre, renderer bounds, UI rectangle); the first, by
// ascending priority, that knows the object wins. Without any, the object's position as the
// main camera shows it.
// Services sit below render, physics and ui: the camera's conversion comes in through
// SetWorldToScreen (the render module sets it), so nothing here knows the camera.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Math.h"

namespace dressup {

class SceneObject;

namespace Aim {
using Provider = std::function<std::optional<Vector2>(const SceneObject&)>;
void AddProvider(int priority, Provider provider);
// As AddProvider, but replaces the provider added earlier under the same key, so installing a
// module again (every fresh engine in tests) does not pile up copies.
void SetProvider(const std::string& key, int priority, Provider provider);
std::optional<Vector2> ScreenPointOf(const SceneObject& obj);
void ClearProviders();

// World point to screen point as the main camera shows it; nullopt while there is no camera.
using WorldToScreenFn = std::function<std::optional<Vector2>(Vector3)>;
void SetWorldToScreen(WorldToScreenFn fn);
std::optional<Vector2> WorldToScreen(Vector3 world);
}  // namespace Aim

}  // namespace dressup
