// Engine: the scene graph's owner and the frame loop.
//
// One frame, always in this order (Step):
//   1. input is sampled                           (FramePhase::Input hooks)
//   2. OnStart for every component that has not had it yet
//   3. OnFrame of every enabled component (object creation order, then component order)
//   4. frame routines waiting for the next frame or for seconds resume; repeated invokes fire
//   5. OnAfterFrame
//   6. collision begin/end notifications, then rendering  (Collisions, Render hooks)
//   7. routines waiting for the end of the frame resume
//   8. objects destroyed during the frame are freed; a requested scene load is carried out
//      (SceneLoad hooks)
// Everything that happens "every frame", "after every frame's updates" or "at the end of the
// frame" relies on this order.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace dressup {

enum class FramePhase { Input, Collisions, Render, EndOfFrame, SceneLoad, Quit };

class Engine {
public:
    // Inline: every module state, time and object lookup starts here, many times a frame.
    static Engine& Get() { return current_ ? *current_ : Create(); }
    // Frees every object, scene and module state and starts a fresh run: the one call a test
    // or a new headless run needs. Class-level state declared by a ResetHook is cleared after
    // the new engine exists.
    static void Reset();

    // The engine state of one module (input, preferences, scene requests, colliders, the draw
    // list...): made on first use by this engine and freed with it, so a Reset starts every
    // module afresh. `T` is the module's own private type; states are freed last-made first,
    // after every object.
    template <class T> static T& ModuleState();

    // --- scenes ---
    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    // Replaces the active scene by an empty one named `name`; the old scene's objects are
    // destroyed (hooks) and freed at once. Used by the scene manager at the end of a frame.
    Scene& ReplaceActiveScene(const std::string& name);

    // --- objects ---
    // A new active object in the active scene (or in `parent`'s scene, under it).
    SceneObject& CreateObject(const std::string& name, Transform* parent = nullptr);
    // As CreateObject, but no hooks run until ActivateLoaded(): loaders fill it in first.
    SceneObject& CreateObjectForLoading(const std::string& name, Transform* parent, Scene* scene = nullptr);
    // Ends loading of a subtree made by CreateObjectForLoading: OnCreate/OnEnable run for every
    // active object in tree order.
    void ActivateLoaded(SceneObject& root);
    // The same for several trees made together (a scene file): all are complete before any hook.
    void ActivateLoaded(const std::vector<SceneObject*>& roots);
    // Destroys an object (with its children) or a component: OnDisable and OnDestroy run now,
    // it is freed at the end of the frame, and its Refs read none from then on.
    void Destroy(Object* target);
    void Destroy(Object* target, float seconds);
    // Moves a root object (and its subtree) to the persistent scene.
    void DontDestroyOnLoad(SceneObject& obj);
    // Every live object in creation order (those being destroyed included).
    const std::vector<SceneObject*>& allObjects() const { return all_; }
    SceneObject* FindObject(const std::string& name, bool includeInactive = false) const;

    // --- the frame ---
    void Step(float dt);
    int frameCount() const { return frameCount_; }
    // Unique for every engine of the process (a Reset makes a new one, often at the same
    // address): what outlives engines (a back end) compares this, not the address.
    std::uint64_t instanceId() const { return instanceId_; }
    // Runs OnQuit on every component, then the Quit hooks. Called once by the back end.
    void Quit();
    bool quitRequested() const { return quitRequested_; }
    void RequestQuit() { quitRequested_ = true; }

    int AddFrameHook(FramePhase phase, std::function<void()> fn);
    void RemoveFrameHook(int token);

    // --- time (scaled by timeScale unless said otherwise) ---
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(time_); }
    // Game time at full precision; waits compare against this so float rounding never adds a frame.
    double preciseTime() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }

    // --- random ---
    std::mt19937& rng() { return rng_; }
    void Seed(std::uint32_t seed) { rng_.seed(seed); }

private:
    friend class Component;
    // Hooks of a component whose object became active / inactive, or that was (dis)enabled.
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    int AddInvoke(Component& owner, std::function<void()> op, float delay, float period);
    void ComponentsChanged() { hookListsDirty_ = true; }
    void CancelInvoke(int token);

    Engine();
    ~Engine();
    void DestroyObjectNow(SceneObject& obj);
    void DestroyComponentNow(Component& c);
    void FreeDestroyed();
    void RunHooks(FramePhase phase);
    void RunStarts();
    void RunInvokes();
    void Unregister(SceneObject& obj);
    // Hands the objects of a subtree to another scene's storage (the tree itself is unchanged).
    void MoveSubtree(SceneObject& top, Scene& to);
    friend class SceneObject;

    std::unique_ptr<Scene> active_, persistent_;
    std::vector<SceneObject*> all_;
    std::vector<SceneObject*> objectsToFree_;
    std::vector<Component*> componentsToFree_;
    struct DelayedDestroy { Ref<Object> target; double at; };
    std::vector<DelayedDestroy> delayedDestroys_;
    std::vector<Ref<Component>> startQueue_;
    struct Invoke {
        int token;
        Ref<Component> owner;
        std::function<void()> op;
        double next;
        float period;
    };
    std::vector<Invoke> invokes_;
    int nextInvokeToken_ = 1;
    struct Hook { int token; std::function<void()> fn; bool removed; };
    std::array<std::vector<Hook>, static_cast<std::size_t>(FramePhase::Quit) + 1> hooks_;
    std::vector<std::pair<FramePhase, Hook>> pendingHooks_;
    int runningHooks_ = 0;
    void CompactHooks();
    void RebuildHookLists();
    std::vector<Component*> frameList_, afterList_;
    bool hookListsDirty_ = true;
    int nextHookToken_ = 1;
    std::uint64_t nextCreationIndex_ = 1;
    std::uint64_t instanceId_;
    int frameCount_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    bool quitRequested_ = false, quitDone_ = false;
    std::mt19937 rng_;

    struct StateBox {
        virtual ~StateBox() = default;
        std::size_t slot = 0;
    };
    template <class T> struct StateOf final : StateBox {
        T value;
    };
    static inline Engine* current_ = nullptr;
    static Engine& Create();
    static std::size_t NewStateSlot();
    template <class T> static std::size_t StateSlot() {
        static const std::size_t slot = NewStateSlot();  // the type's index; no state of its own
        return slot;
    }
    void* AdoptState(std::size_t slot, std::unique_ptr<StateBox> box, void* value);
    std::vector<void*> stateSlots_;                  // by slot: the state, or none yet
    std::vector<std::unique_ptr<StateBox>> states_;  // in the order they were made
};

template <class T> T& Engine::ModuleState() {
    Engine& e = Get();
    const std::size_t slot = StateSlot<T>();
    if (slot < e.stateSlots_.size() && e.stateSlots_[slot]) return *static_cast<T*>(e.stateSlots_[slot]);
    // Made before it is filed: a state's constructor may reach for another module's state.
    auto box = std::make_unique<StateOf<T>>();
    T* value = &box->value;
    return *static_cast<T*>(e.AdoptState(slot, std::move(box), value));
}

// Class-level state of a game class kept in a static (an instance pointer, a class-level event
// channel, a counter): `fn` clears it with every fresh engine. Declared once, beside the state:
//   static inline ResetHook resetInstance_{[] { instance = nullptr; }};
struct ResetHook {
    explicit ResetHook(std::function<void()> fn);
};

// Shortcuts the game uses.
inline void Destroy(Object* target) { Engine::Get().Destroy(target); }
inline void Destroy(Object* target, float seconds) { Engine::Get().Destroy(target, seconds); }
inline void Destroy(Object& target) { Engine::Get().Destroy(&target); }

// Every active and enabled component of a kind in the loaded scenes, in creation order.
template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    for (SceneObject* o : Engine::Get().allObjects()) {
        if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled())) out.push_back(t);
    }
    return out;
}
template <class T> T* FindObjectOfType(bool includeInactive = false) {
    for (SceneObject* o : Engine::Get().allObjects()) {
        if (o->isDestroying() || (!includeInactive && !o->activeInHierarchy())) continue;
        for (const auto& c : o->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && (includeInactive || c->enabled())) return t;
    }
    return nullptr;
}

namespace Time {
inline float deltaTime() { return Engine::Get().deltaTime(); }
inline float unscaledDeltaTime() { return Engine::Get().unscaledDeltaTime(); }
inline float time() { return Engine::Get().time(); }
inline float unscaledTime() { return Engine::Get().unscaledTime(); }
inline float timeScale() { return Engine::Get().timeScale(); }
inline void SetTimeScale(float s) { Engine::Get().SetTimeScale(s); }
inline int frameCount() { return Engine::Get().frameCount(); }
}  // namespace Time

namespace Random {
// Whole number in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Number in [minInclusive, maxInclusive], both ends reachable.
float Range(float minInclusive, float maxInclusive);
// Number in [0, 1], both ends included.
float Value();
void Seed(std::uint32_t seed);
}  // namespace Random

}  // namespace dressup
