#include "platform/core/SceneObject.h"

#include <algorithm>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"

namespace dressup {

SceneObject::SceneObject(std::string objectName, Scene& owner) : name(std::move(objectName)), scene_(&owner) {}

SceneObject::~SceneObject() = default;

std::string SceneObject::Path() const {
    std::string path = name;
    for (const Transform* p = transform_.parent(); p; p = p->parent()) path = p->sceneObject().name + "/" + path;
    return path;
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> c, const std::string& typeName) {
    Component& ref = *c;
    ref.owner_ = this;
    if (!typeName.empty()) ref.typeName_ = typeName;
    components_.push_back(std::move(c));
    Engine::Get().ComponentsChanged();
    if (!constructing_ && activeInHierarchy_ && !destroying_) Engine::Get().ActivateComponent(ref);
    return ref;
}

void SceneObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    RefreshActiveInHierarchy();
}

void SceneObject::RefreshActiveInHierarchy() {
    // Flags first for the whole subtree, then the hooks in tree order: a component that looks at
    // its active descendants when it is enabled finds them active.
    std::vector<SceneObject*> changed;
    CollectActiveChanges(changed);
    if (changed.empty()) return;
    const bool now = changed.front()->activeInHierarchy_;
    Engine& e = Engine::Get();
    for (SceneObject* o : changed) {
        if (o->constructing_ || o->destroying_) continue;
        // Index loops: a hook may add components or children.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            if (o->activeInHierarchy_ != now) break;  // a hook flipped it back
            if (now) e.ActivateComponent(*o->components_[i]);
            else e.DeactivateComponent(*o->components_[i]);
        }
    }
}

void SceneObject::CollectActiveChanges(std::vector<SceneObject*>& changed) {
    const Transform* p = transform_.parent();
    const bool now = activeSelf_ && (!p || p->sceneObject().activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    changed.push_back(this);
    for (Transform* c : transform_.children()) c->sceneObject().CollectActiveChanges(changed);
}

void SceneObject::OnParentChanged() {
    Transform* p = transform_.parent();
    auto& roots = scene_->rootOrder_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    if (!p) roots.push_back(this);
    // A subtree belongs to its root's scene: under a persistent parent it must survive the next
    // scene load, under a scene object it must go with it.
    else if (Scene* target = p->sceneObject().scene_; target != scene_) Engine::Get().MoveSubtree(*this, *target);
    RefreshActiveInHierarchy();
}

void SceneObject::SetRootSiblingIndex(int index) {
    auto& roots = scene_->rootOrder_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

int SceneObject::RootSiblingIndex() const {
    const auto& roots = scene_->rootOrder_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

SceneObject* SceneObject::FindChild(const std::string& childName, bool includeInactive) const {
    SceneObject* found = nullptr;
    for (const Transform* c : transform_.children()) {
        c->sceneObject().WalkTree(includeInactive, [&](const SceneObject& o) {
            if (o.name == childName) found = const_cast<SceneObject*>(&o);
            return true;
        });
    }
    return found;
}

}  // namespace dressup
