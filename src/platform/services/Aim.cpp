#include "platform/services/Aim.h"

#include <algorithm>
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/render/Camera.h"

namespace dressup::Aim {
namespace {
std::vector<std::pair<int, Provider>>& List() {
    static std::vector<std::pair<int, Provider>> l;
    return l;
}
}  // namespace

void AddProvider(int priority, Provider provider) {
    auto& l = List();
    l.emplace_back(priority, std::move(provider));
    std::stable_sort(l.begin(), l.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
}

std::optional<Vector2> ScreenPointOf(const SceneObject& obj) {
    for (const auto& [priority, provider] : List())
        if (auto p = provider(obj)) return p;
    const Vector3 w = obj.transform().position();
    if (Camera* cam = Camera::main()) {
        const Vector3 s = cam->WorldToScreenPoint(w);
        return Vector2{s.x, s.y};
    }
    return Vector2{w.x, w.y};
}

void ClearProviders() { List().clear(); }

}  // namespace dressup::Aim
