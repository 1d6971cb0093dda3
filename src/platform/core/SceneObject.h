// SceneObject: a named node of a scene with an active flag, a Transform and components.
// Owned by its scene (or by the persistent scene once it survives scene loads).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace dressup {

class Component;
class Scene;

class SceneObject final : public Object {
public:
    std::string name;

    ~SceneObject() override;
    std::string DescribeForLog() const override { return Path(); }
    // Names from the root down, joined with "/".
    std::string Path() const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Scene* scene() const { return scene_; }

    // Active flags: activeSelf is this object's own; activeInHierarchy also needs every ancestor.
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);
    // True from Destroy() until the object is freed at the end of the frame.
    bool isDestroying() const override { return destroying_; }
    // True while a loader is still filling the object in (no hooks run yet).
    bool isLoading() const { return constructing_; }
    // Order of creation across all scenes of the run (the frame order).
    std::uint64_t creationIndex() const { return creationIndex_; }

    // Adds a component; on an active object its OnCreate and OnEnable run at once.
    template <class T, class... A> T& AddComponent(A&&... args) {
        auto c = T::template Make<T>(std::forward<A>(args)...);
        T& ref = *c;
        AttachComponent(std::move(c), "");
        return ref;
    }
    Component& AttachComponent(std::unique_ptr<Component> c, const std::string& typeName);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // This object first, then its descendants depth-first in sibling order.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        WalkTree(includeInactive, [&](const SceneObject& o) {
            if (!found) found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        WalkTree(includeInactive, [&](const SceneObject& o) {
            for (const auto& c : o.components_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
            return true;
        });
        return out;
    }
    // This object first, then its ancestors.
    template <class T> T* GetComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->sceneObject().template GetComponent<T>()) return c;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponentsInParent() const {
        std::vector<T*> out;
        for (const Transform* t = &transform_; t; t = t->parent())
            for (T* c : t->sceneObject().template GetComponents<T>()) out.push_back(c);
        return out;
    }

    // Descendant (not this object) by name; when several match, the last one found wins.
    SceneObject* FindChild(const std::string& childName, bool includeInactive = true) const;

    // Visits this object and its descendants depth-first; `visit` returns false to stop.
    // Inactive subtrees are skipped unless includeInactive.
    template <class F> bool WalkTree(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!visit(*this)) return false;
        for (const Transform* c : transform_.children())
            if (!c->sceneObject().WalkTree(includeInactive, visit)) return false;
        return true;
    }

private:
    friend class Scene;
    friend class Engine;
    friend class Component;
    friend class Transform;
    SceneObject(std::string objectName, Scene& owner);
    void OnParentChanged();
    int RootSiblingIndex() const;
    void SetRootSiblingIndex(int index);
    void RefreshActiveInHierarchy();
    void CollectActiveChanges(std::vector<SceneObject*>& changed);

    Transform transform_{*this};
    Scene* scene_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool constructing_ = false;  // filled by a loader: hooks wait until it is done
    std::uint64_t creationIndex_ = 0;
};

}  // namespace dressup
