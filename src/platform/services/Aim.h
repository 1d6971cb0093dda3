// Where a scripted press aims at an object: a screen point (pixels, origin bottom-left).
// Modules add providers (collider centre, renderer bounds, UI rectangle); the first, by
// ascending priority, that knows the object wins. Without any, the object's position as the
// main camera shows it.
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
}  // namespace Aim

}  // namespace dressup
