/*
 * Finds a screen point for an object by asking a sorted run of callbacks, then the installed
 * converter, then falling back to its world coordinates. Both the list and the converter live in
 * the engine's module state, so each engine has its own. Registration keeps the list sorted, so
 * ScreenPointOf simply walks it from the front.
 */
#include "platform/services/Aim.h"

#include <algorithm>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"

namespace dressup::Aim {
namespace {
struct Entry {
    int priority;
    Provider provider;
    std::string key;  // empty: added without a key
};
// The render, physics and UI modules install theirs into every engine.
struct AimState {
    std::vector<Entry> list;
    WorldToScreenFn converter;
};
std::vector<Entry>& List() { return Engine::ModuleState<AimState>().list; }
WorldToScreenFn& Converter() { return Engine::ModuleState<AimState>().converter; }

void Insert(int priority, Provider provider, std::string key) {
    auto& l = List();
    l.push_back({priority, std::move(provider), std::move(key)});
    // Stable, so of two equal priorities the one added first is asked first.
    std::stable_sort(l.begin(), l.end(), [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
}
}  // namespace

void AddProvider(int priority, Provider provider) { Insert(priority, std::move(provider), {}); }

void SetProvider(const std::string& key, int priority, Provider provider) {
    auto& l = List();
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Entry& e) { return !key.empty() && e.key == key; }), l.end());
    Insert(priority, std::move(provider), key);
}

std::optional<Vector2> ScreenPointOf(const SceneObject& obj) {
    for (const Entry& e : List())
        if (auto p = e.provider(obj)) return p;
    // With no converter, or one that gives no answer, a world position of (3, 4, 0) comes back as
    // (3, 4), so the result is never empty.
    const Vector3 w = obj.transform().position();
    if (auto s = WorldToScreen(w)) return s;
    return Vector2{w.x, w.y};
}

void ClearProviders() { List().clear(); }

void SetWorldToScreen(WorldToScreenFn fn) { Converter() = std::move(fn); }

std::optional<Vector2> WorldToScreen(Vector3 world) {
    const WorldToScreenFn& fn = Converter();
    return fn ? fn(world) : std::nullopt;
}

}  // namespace dressup::Aim
