// Component: base of every behaviour on a scene object.
// Hooks (all empty by default) run in the fixed frame order written down in Engine.h. Components
// of an inactive object get no hooks; activating runs OnCreate once, then OnEnable.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/Ref.h"

namespace dressup {

class SceneObject;
class Transform;
class Routine;
class RoutineHandle;
struct RoutineState;
class Collider2D;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    // Hooks.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnStart() {}
    // Every frame / after every frame's updates. Whether a class has them is decided when it is
    // made (Make, AddComponent, the registry), from its declarations, so an override may call
    // its base class's version freely.
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnQuit() {}
    virtual void OnCollisionBegin(Collider2D& /*other*/) {}
    virtual void OnCollisionEnd(Collider2D& /*other*/) {}

    SceneObject& sceneObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;
    std::string DescribeForLog() const override;
    // The registered type name ("SpriteRenderer"); set by whoever creates the component.
    const std::string& typeName() const { return typeName_; }

    // The enabled flag of this component; it runs hooks only while enabled and its object is
    // active in the hierarchy.
    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Frame routines owned by this component. Starting runs the routine at once up to its first
    // wait. Disabling or destroying the component stops all of them.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    // Repeated invocation: `op` after `delay` seconds, then every `period` seconds (period <= 0:
    // once). Returns a token for CancelInvoke. Stops with the component, like routines.
    int InvokeRepeating(std::function<void()> op, float delay, float period);
    void CancelInvoke(int token);
    void CancelInvoke();

    // Lookups that start at this component's object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

    // True from Destroy() of the component or its object until it is freed.
    bool isDestroying() const override;

    // Makes a component whose frame lists hold it only if T (or a class between T and Component)
    // declares OnFrame / OnAfterFrame. Made any other way, a component is asked every frame.
    template <class T, class... A> static std::unique_ptr<T> Make(A&&... args) {
        auto c = std::make_unique<T>(std::forward<A>(args)...);
        c->hasFrameHook_ = DeclaresOnFrame<T>();
        c->hasAfterFrameHook_ = DeclaresOnAfterFrame<T>();
        return c;
    }
    template <class T> static constexpr bool DeclaresOnFrame() {
        // &T::OnFrame names the closest declaration; a non-public one cannot be named, and is
        // an override all the same.
        if constexpr (requires { &T::OnFrame; })
            return !std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>;
        else
            return true;
    }
    template <class T> static constexpr bool DeclaresOnAfterFrame() {
        if constexpr (requires { &T::OnAfterFrame; })
            return !std::is_same_v<decltype(&T::OnAfterFrame), void (Component::*)()>;
        else
            return true;
    }

private:
    friend class SceneObject;
    friend class Engine;
    friend struct RoutineState;
    SceneObject* owner_ = nullptr;
    std::string typeName_;
    bool enabled_ = true;
    bool created_ = false;     // OnCreate has run
    bool started_ = false;     // OnStart has run
    bool enabledHook_ = false; // OnEnable ran and OnDisable has not yet
    bool startQueued_ = false;
    bool destroyed_ = false;   // destroyed on its own (its object may live on)
    bool hasFrameHook_ = true, hasAfterFrameHook_ = true;
    std::vector<std::shared_ptr<RoutineState>> routines_;
    std::vector<int> invokes_;
};

}  // namespace dressup

#include "platform/core/SceneObject.h"

namespace dressup {
template <class T> T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return owner_->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return owner_->GetComponentInParent<T>(); }
template <class T> std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
    return owner_->GetComponentsInChildren<T>(includeInactive);
}
}  // namespace dressup
