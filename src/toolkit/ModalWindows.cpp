/*
 * Keeps one list of window bodies and one of cover tests, and works out each answer from their
 * present state. Nothing has to report opening or closing: activating a body or a change in a
 * cover's test is enough.
 */
#include "toolkit/ModalWindows.h"

#include <algorithm>

using namespace dressup;

void ModalWindows::Add(SceneObject& body) {
    // Dead references are pruned only here; the queries skip them instead.
    std::erase_if(windows_, [](const Ref<SceneObject>& w) { return !w; });
    // Adding a body twice has no effect, so Up() names it once.
    for (const Ref<SceneObject>& w : windows_)
        if (w.Get() == &body) return;
    windows_.emplace_back(&body);
}

void ModalWindows::AddCover(const std::string& name, bool (*isUp)()) {
    for (Cover& c : covers_)
        if (c.name == name) {
            c.isUp = isUp;
            return;
        }
    covers_.push_back({name, isUp});
}

bool ModalWindows::IsCoverUp() {
    return std::any_of(covers_.begin(), covers_.end(), [](const Cover& c) { return c.isUp && c.isUp(); });
}

bool ModalWindows::IsUp() {
    if (IsCoverUp()) return true;
    return std::any_of(windows_.begin(), windows_.end(), [](const Ref<SceneObject>& w) {
        return w && !w->isDestroying() && w->activeInHierarchy();
    });
}

std::vector<std::string> ModalWindows::Up() {
    std::vector<std::string> out;
    for (const Cover& c : covers_)
        if (c.isUp && c.isUp()) out.push_back(c.name);
    for (const Ref<SceneObject>& w : windows_)
        if (w && !w->isDestroying() && w->activeInHierarchy()) out.push_back(w->name);
    return out;
}
