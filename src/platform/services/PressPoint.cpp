/*
 * Answers two questions about a scripted gesture: which screen point to aim at, and what, if
 * anything, stops it there. ScreenPointOf gives the point; WhyUnreachable checks a point against
 * the screen bounds, then the receivers, then what the target itself can take. Both work through
 * callbacks held in the engine's module state, with providers and receivers sorted as they are
 * registered. With no callbacks installed, nothing is reported as unreachable.
 */
#include "platform/services/PressPoint.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace dressup::PressPoint {
namespace {
struct Entry {
    int priority;
    Provider provider;
    std::string key;  // empty: added without a key
};
struct ReceiverEntry {
    int priority;
    std::string key;
    Receiver receiver;
};

// The render, physics and UI modules install theirs into every engine.
struct PressPointState {
    std::vector<Entry> providers;
    WorldToScreenFn toScreen;
    ScreenToWorldFn toWorld;
    std::function<Vector2()> screenSize;
    std::vector<ReceiverEntry> receivers;
};
PressPointState& S() { return Engine::ModuleState<PressPointState>(); }
std::vector<Entry>& List() { return S().providers; }
WorldToScreenFn& Converter() { return S().toScreen; }
ScreenToWorldFn& BackConverter() { return S().toWorld; }
std::function<Vector2()>& ScreenSize() { return S().screenSize; }
std::vector<ReceiverEntry>& Receivers() { return S().receivers; }

void Insert(int priority, Provider provider, std::string key) {
    auto& l = List();
    l.push_back({priority, std::move(provider), std::move(key)});
    std::stable_sort(l.begin(), l.end(), [](const Entry& a, const Entry& b) { return a.priority < b.priority; });
}

bool Within(const SceneObject& o, const SceneObject& root) { return o.transform().IsChildOf(root.transform()); }

std::string At(Vector2 p) {
    char buf[64];
    // Rounded for the message only: x = 1279.6 prints as 1280, although OnScreen accepts it on a
    // screen 1280 wide.
    std::snprintf(buf, sizeof buf, "%.0f, %.0f", static_cast<double>(p.x), static_cast<double>(p.y));
    return buf;
}
}  // namespace

void AddProvider(int priority, Provider provider) { Insert(priority, std::move(provider), {}); }

void SetProvider(const std::string& key, int priority, Provider provider) {
    auto& l = List();
    // Keyless entries survive even when key is empty. A replaced provider is inserted anew, so it
    // moves behind others of equal priority.
    l.erase(std::remove_if(l.begin(), l.end(), [&](const Entry& e) { return !key.empty() && e.key == key; }), l.end());
    Insert(priority, std::move(provider), key);
}

std::optional<Vector2> ScreenPointOf(const SceneObject& obj) {
    // This walks the live vector, so a provider must not add, replace or clear providers while it
    // is being asked.
    for (const Entry& e : List())
        if (auto p = e.provider(obj)) return p;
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

void SetScreenToWorld(ScreenToWorldFn fn) { BackConverter() = std::move(fn); }

std::optional<Vector2> ScreenToWorld(Vector2 screen) {
    const ScreenToWorldFn& fn = BackConverter();
    return fn ? fn(screen) : std::nullopt;
}

void SetScreenSize(std::function<Vector2()> size) { ScreenSize() = std::move(size); }

bool OnScreen(Vector2 p) {
    if (!ScreenSize()) return true;
    const Vector2 s = ScreenSize()();
    // The upper edges are excluded: on a 1280x720 screen (0, 0) is inside and x = 1280 is outside.
    return p.x >= 0 && p.y >= 0 && p.x < s.x && p.y < s.y;
}

void SetReceiver(const std::string& key, int priority, Receiver receiver) {
    auto& l = Receivers();
    // Unlike in SetProvider, an empty key is matched too, so a second receiver with an empty key
    // replaces the first.
    l.erase(std::remove_if(l.begin(), l.end(), [&](const ReceiverEntry& e) { return e.key == key; }), l.end());
    l.push_back({priority, key, std::move(receiver)});
    std::stable_sort(l.begin(), l.end(),
                     [](const ReceiverEntry& a, const ReceiverEntry& b) { return a.priority < b.priority; });
}

std::string WhyUnreachable(const SceneObject& target, Vector2 p, Gesture gesture, const SceneObject* held) {
    if (!OnScreen(p)) {
        // OnScreen returns false only when a size function is set, so this call cannot meet an
        // empty one.
        const Vector2 s = ScreenSize()();
        char size[48];
        std::snprintf(size, sizeof size, "%.0fx%.0f", static_cast<double>(s.x), static_cast<double>(s.y));
        return "off screen (at " + At(p) + ", the screen is " + size + ")";
    }
    for (const ReceiverEntry& e : Receivers()) {
        if (gesture == Gesture::DragEnd && !e.receiver.coversDrops) continue;
        // The first receiver that names an object settles the result, reached or covered; later
        // ones are not asked.
        SceneObject* o = e.receiver.at ? e.receiver.at(p) : nullptr;
        if (!o) continue;
        // What the target is made of (its children, its own collider or element) is the target.
        if (Within(*o, target) || (held && Within(*o, *held))) return "";
        return "covered by \"" + o->name + "\"";
    }
    // A drop that no receiver covers counts as arriving; the check below concerns presses only.
    if (gesture == Gesture::DragEnd) return "";
    // Nothing takes the press, yet the target could: it is not where it is aimed at (clipped
    // out of its scroll view, its canvas off).
    bool takes = false;
    // One part of the target that can take a press is enough, since a press landing on a child
    // counts as reaching the target. If no part can, the result is empty, because there was no
    // press to miss.
    target.WalkTree(false, [&](const SceneObject& o) {
        for (const ReceiverEntry& e : Receivers())
            if (e.receiver.takes && e.receiver.takes(o)) takes = true;
        return !takes;
    });
    return takes ? "not shown there (nothing takes a press at " + At(p) + ")" : "";
}

}  // namespace dressup::PressPoint
