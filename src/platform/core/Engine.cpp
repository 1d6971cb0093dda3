/*
 * Owns objects through their scenes, takes components through their life cycle and drives each
 * frame. Creation links an object into scene storage, the creation-order list and the tree;
 * activation then runs hooks as the component's created_, enabledHook_ and started_ flags allow.
 * Destruction has two stages: hooks run at once and the target is queued, then FreeDestroyed
 * unlinks and deletes what is queued, which Step does after the frame lists have been walked.
 * Hooks may create, destroy or toggle anything, so the loops here rely on Refs, index access,
 * moved-out queues and flags set before the call.
 */
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/routine/RoutineInternal.h"

namespace dressup {
namespace {
// Incremented before use, so the first engine gets id 1, and the count carries on over a Reset.
std::uint64_t g_engineCount = 0;

// Function-local: class-level state declares its hook from static initialisers of other files.
std::vector<std::function<void()>>& ClassStateResets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}
// Slots are numbered per process: a state type keeps its index over a Reset, while each new engine
// starts with an empty slot table.
std::size_t g_stateSlots = 0;
}  // namespace

// Resets run in the order they were registered and stay registered for the rest of the process.
ResetHook::ResetHook(std::function<void()> fn) { ClassStateResets().push_back(std::move(fn)); }

std::size_t Engine::NewStateSlot() { return g_stateSlots++; }

void* Engine::AdoptState(std::size_t slot, std::unique_ptr<StateBox> box, void* value) {
    // Types used by earlier engines may already hold lower slots, so the table can grow by
    // several: slot 5 with 3 entries resizes to 6, and the new entries read as not made yet.
    if (slot >= stateSlots_.size()) stateSlots_.resize(slot + 1, nullptr);
    // The box passed in still owns its value here, so returning early frees the duplicate and
    // every caller shares the state filed first.
    if (stateSlots_[slot]) return stateSlots_[slot];  // made meanwhile by the constructor of another
    stateSlots_[slot] = value;
    box->slot = slot;
    // States that this one's constructor asked for were filed before it, so freeing from the back
    // destroys this one while they still exist.
    states_.push_back(std::move(box));
    return value;
}

// The generator is default-seeded, so every fresh engine draws the same random sequence until Seed
// is called.
Engine::Engine()
    : active_(std::make_unique<Scene>("")), persistent_(std::make_unique<Scene>("DontDestroyOnLoad")),
      instanceId_(++g_engineCount) {}

Engine::~Engine() {
    // Last made first: a state made on behalf of another goes after it. Each is unfiled before
    // it is freed, so a destructor that reaches for it makes a new one (freed in turn).
    while (!states_.empty()) {
        std::unique_ptr<StateBox> box = std::move(states_.back());
        states_.pop_back();
        stateSlots_[box->slot] = nullptr;
        box.reset();
    }
}

Engine& Engine::Create() {
    current_ = new Engine();
    return *current_;
}

void Engine::Reset() {
    // Cleared first: what the old run says as it goes (a last save that failed) stays readable.
    Log::ClearHistory();
    if (current_) {
        Engine& e = *current_;
        // Tear down as a scene unload would: hooks first, then free.
        for (SceneObject* root : e.persistent_->roots()) e.DestroyObjectNow(*root);
        for (SceneObject* root : e.active_->roots()) e.DestroyObjectNow(*root);
        // Freed while the engine is whole, so object destructors can still reach module states;
        // those go in the destructor afterwards.
        e.FreeDestroyed();
        // The pointer stays set during the delete: a state destructor that calls Get() reaches
        // this engine instead of creating another.
        delete current_;
        current_ = nullptr;
    }
    current_ = new Engine();
    for (const auto& reset : ClassStateResets()) reset();
}

SceneObject& Engine::CreateObject(const std::string& name, Transform* parent) {
    SceneObject& o = CreateObjectForLoading(name, parent);
    o.constructing_ = false;
    o.RefreshActiveInHierarchy();
    return o;
}

// The scene argument counts only without a parent; with neither, the object goes to the active
// scene.
SceneObject& Engine::CreateObjectForLoading(const std::string& name, Transform* parent, Scene* scene) {
    // A child always lives in its parent's scene.
    Scene& s = parent ? *parent->sceneObject().scene() : scene ? *scene : *active_;
    auto obj = std::unique_ptr<SceneObject>(new SceneObject(name, s));
    SceneObject& o = *obj;
    o.constructing_ = true;
    o.creationIndex_ = nextCreationIndex_++;
    s.objects_.push_back(std::move(obj));
    // The scene's storage owns the object; this list holds a plain pointer in creation order,
    // which sets the order of OnFrame calls and of lookups.
    all_.push_back(&o);
    if (parent) {
        o.transform_.parent_ = parent;
        parent->children_.push_back(&o.transform_);
        // Copied directly, with no hooks run. ActivateLoaded or CreateObject settles the final
        // value.
        o.activeInHierarchy_ = parent->sceneObject().activeInHierarchy_;
    } else {
        s.rootOrder_.push_back(&o);
    }
    return o;
}

void Engine::ActivateLoaded(SceneObject& root) { ActivateLoaded(std::vector<SceneObject*>{&root}); }

void Engine::ActivateLoaded(const std::vector<SceneObject*>& roots) {
    // Clear the loading mark on every tree first, so hooks see the whole file (the main camera
    // listed after them included).
    std::vector<SceneObject*> order;
    for (SceneObject* root : roots)
        root->WalkTree(true, [&](const SceneObject& o) {
            order.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
    for (SceneObject* o : order) {
        o->constructing_ = false;
        const Transform* p = o->transform_.parent();
        // Reads the parent's flag, so a parent must come before its children in the order. An
        // inactive root thus makes a child inactive even when the child's own activeSelf_ is true.
        o->activeInHierarchy_ = o->activeSelf_ && (!p || p->sceneObject().activeInHierarchy_);
    }
    // Hooks of one object may destroy another further down, so the rest are held as Refs and
    // looked up again.
    std::vector<Ref<SceneObject>> refs(order.begin(), order.end());
    for (auto& r : refs) {
        SceneObject* o = r.Get();
        if (!o || !o->activeInHierarchy_ || o->destroying_) continue;
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            // Checked again for each component, since the previous one's hooks may have switched
            // off or destroyed the object. The index loop also tolerates components being added
            // meanwhile.
            if (!o->activeInHierarchy_ || o->destroying_) break;
            ActivateComponent(*o->components_[i]);
        }
    }
}

void Engine::ActivateComponent(Component& c) {
    SceneObject& o = *c.owner_;
    if (o.destroying_ || !o.activeInHierarchy_) return;
    // OnCreate depends only on the object being active: a disabled component still gets it, and
    // waits for SetEnabled to get OnEnable.
    if (!c.created_) {
        // Set before the call, so a hook that leads back here cannot run OnCreate twice.
        c.created_ = true;
        c.OnCreate();
        if (o.destroying_ || !o.activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledHook_) {
        c.enabledHook_ = true;
        c.OnEnable();
        // The queued flag keeps one entry per component when it is switched off and on again
        // before the next RunStarts.
        if (!c.started_ && !c.startQueued_) {
            c.startQueued_ = true;
            startQueue_.emplace_back(&c);
        }
    }
}

// The flag is cleared before OnDisable so that the hook runs once per OnEnable. Routines and
// invokes are stopped afterwards, which also catches those started by OnDisable itself.
void Engine::DeactivateComponent(Component& c) {
    if (c.enabledHook_) {
        c.enabledHook_ = false;
        c.OnDisable();
    }
    c.StopAllRoutines();
    c.CancelInvoke();
}

// A Transform stands for its object, so passing one destroys the whole object with its children.
void Engine::Destroy(Object* target) {
    if (!target) return;
    if (auto* o = dynamic_cast<SceneObject*>(target)) DestroyObjectNow(*o);
    else if (auto* t = dynamic_cast<Transform*>(target)) DestroyObjectNow(t->sceneObject());
    else if (auto* c = dynamic_cast<Component*>(target)) DestroyComponentNow(*c);
}

void Engine::Destroy(Object* target, float seconds) {
    if (!target) return;
    if (seconds <= 0) { Destroy(target); return; }
    // Due in scaled game time: at time 10 with 2 seconds it is due at 12, and a time scale of 0
    // holds it off. The Ref lets the entry lapse if the target goes earlier.
    delayedDestroys_.push_back({Ref<Object>(target), time_ + seconds});
}

void Engine::DestroyObjectNow(SceneObject& obj) {
    if (obj.destroying_) return;
    // Mark the whole subtree first: hooks that look around see it as going.
    std::vector<SceneObject*> order;
    obj.WalkTree(true, [&](const SceneObject& o) {
        order.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    // The mark also makes a nested Destroy of a child return at once from within these hooks.
    for (SceneObject* o : order) o->destroying_ = true;
    for (SceneObject* o : order) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            DeactivateComponent(c);
            // A child destroyed earlier in the frame is walked again when its parent goes; the
            // cleared flag keeps its OnDestroy from repeating.
            if (c.created_) {
                c.created_ = false;
                c.OnDestroy();
            }
        }
    }
    // Only the top is queued; FreeDestroyed walks the tree again to collect the children.
    objectsToFree_.push_back(&obj);
}

void Engine::DestroyComponentNow(Component& c) {
    if (std::find(componentsToFree_.begin(), componentsToFree_.end(), &c) != componentsToFree_.end()) return;
    c.destroyed_ = true;
    DeactivateComponent(c);
    c.enabled_ = false;
    if (c.created_) {
        c.created_ = false;
        c.OnDestroy();
    }
    componentsToFree_.push_back(&c);
}

// Any object of a tree may be passed: the tree moves from its root, since a child has to share its
// parent's scene.
void Engine::DontDestroyOnLoad(SceneObject& obj) {
    Transform* rootT = obj.transform().root();
    SceneObject& root = rootT->sceneObject();
    // Taken before MoveSubtree, which overwrites scene_; the old scene's root list is still needed
    // below.
    Scene* from = root.scene_;
    if (from == persistent_.get()) return;
    MoveSubtree(root, *persistent_);
    auto& roots = from->rootOrder_;
    roots.erase(std::remove(roots.begin(), roots.end(), &root), roots.end());
    persistent_->rootOrder_.push_back(&root);
}

void Engine::MoveSubtree(SceneObject& top, Scene& to) {
    std::vector<SceneObject*> order;
    top.WalkTree(true, [&](const SceneObject& o) {
        order.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    for (SceneObject* o : order) {
        Scene* from = o->scene_;
        if (from == &to) continue;
        auto& src = from->objects_;
        auto it = std::find_if(src.begin(), src.end(), [&](const auto& p) { return p.get() == o; });
        if (it == src.end()) continue;
        // Only ownership changes hands. The object keeps its address, so tree links and other
        // pointers to it stay valid.
        to.objects_.push_back(std::move(*it));
        src.erase(it);
        o->scene_ = &to;
    }
}

// Removes the one link that places the object in the tree, either the parent's child list or the
// scene's root list. Scene storage and all_ still hold it.
void Engine::Unregister(SceneObject& obj) {
    if (Transform* p = obj.transform_.parent_) {
        auto& sib = p->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), &obj.transform_), sib.end());
        obj.transform_.parent_ = nullptr;
    } else {
        auto& roots = obj.scene_->rootOrder_;
        roots.erase(std::remove(roots.begin(), roots.end(), &obj), roots.end());
    }
}

void Engine::FreeDestroyed() {
    // The frame lists hold plain component pointers, so they must be rebuilt before they are next
    // walked.
    if (!componentsToFree_.empty() || !objectsToFree_.empty()) hookListsDirty_ = true;
    // Components destroyed on their own.
    if (!componentsToFree_.empty()) {
        // Moved out first, so anything queued by a destructor lands in the emptied list and waits
        // for the next call.
        auto comps = std::move(componentsToFree_);
        componentsToFree_.clear();
        for (Component* c : comps) {
            // Reads the owner, so single components have to be freed before the objects below.
            auto& v = c->owner_->components_;
            auto it = std::find_if(v.begin(), v.end(), [&](const auto& p) { return p.get() == c; });
            if (it != v.end()) v.erase(it);
        }
    }
    if (objectsToFree_.empty()) return;
    auto roots = std::move(objectsToFree_);
    objectsToFree_.clear();
    // Every list is swept once against the sorted doomed set: freeing a big scene object by
    // object would walk each list again per object.
    std::vector<SceneObject*> doomed;
    for (SceneObject* r : roots)
        r->WalkTree(true, [&](const SceneObject& o) {
            doomed.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
    std::sort(doomed.begin(), doomed.end());
    // An object destroyed before its parent appears twice, once as its own root and once in the
    // parent's walk. Without this the reserve below would count it twice.
    doomed.erase(std::unique(doomed.begin(), doomed.end()), doomed.end());
    const auto isDoomed = [&](const SceneObject* o) { return std::binary_search(doomed.begin(), doomed.end(), o); };
    // Unhook the trees from the parents and scenes that stay.
    std::vector<Transform*> parents;
    std::vector<Scene*> scenes;
    for (SceneObject* r : roots) {
        Transform* p = r->transform_.parent_;
        // A parent that is doomed too needs no sweep, as its child list is cleared whole further
        // down.
        if (p && !isDoomed(&p->sceneObject())) parents.push_back(p);
        else if (!p) scenes.push_back(r->scene_);
    }
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (Transform* p : parents) {
        auto& sib = p->children_;
        sib.erase(std::remove_if(sib.begin(), sib.end(), [&](Transform* t) { return isDoomed(&t->sceneObject()); }),
                  sib.end());
    }
    // A doomed child is not in any root list, but its scene's storage must be swept all the same.
    for (SceneObject* o : doomed) scenes.push_back(o->scene_);
    std::sort(scenes.begin(), scenes.end());
    scenes.erase(std::unique(scenes.begin(), scenes.end()), scenes.end());
    for (Scene* s : scenes) {
        auto& ro = s->rootOrder_;
        ro.erase(std::remove_if(ro.begin(), ro.end(), isDoomed), ro.end());
    }
    all_.erase(std::remove_if(all_.begin(), all_.end(), isDoomed), all_.end());
    // Children's transforms point at parents, so unhook them all before any is freed.
    for (SceneObject* o : doomed) {
        o->transform_.children_.clear();
        o->transform_.parent_ = nullptr;
    }
    // Take them out of scene storage first and free them after, so no list is mid-sweep while
    // an object's destructor runs.
    std::vector<std::unique_ptr<SceneObject>> dying;
    dying.reserve(doomed.size());
    for (Scene* s : scenes) {
        auto& v = s->objects_;
        // Compacts in place and keeps the order: with A, doomed, B the survivors fill places 0 and
        // 1 and keep ends at 2. While keep equals i the pointer is moved onto itself, which
        // unique_ptr survives.
        std::size_t keep = 0;
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (isDoomed(v[i].get())) dying.push_back(std::move(v[i]));
            else v[keep++] = std::move(v[i]);
        }
        v.resize(keep);
    }
    dying.clear();
}

Scene& Engine::ReplaceActiveScene(const std::string& name) {
    for (SceneObject* root : active_->roots()) DestroyObjectNow(*root);
    // Whatever the scene still owns goes the same way (hooks, then unhooked from its parent),
    // never freed behind the back of a tree that points at it; hooks may make or move objects,
    // so look again after each.
    for (bool again = true; again;) {
        again = false;
        for (const auto& o : active_->objects_)
            if (!o->destroying_) {
                DestroyObjectNow(*o);
                again = true;
                break;
            }
    }
    // Has to come before the old scene is replaced, because the sweep works on that scene's own
    // lists.
    FreeDestroyed();
    active_ = std::make_unique<Scene>(name);
    return *active_;
}

// With duplicate names the object created first wins.
SceneObject* Engine::FindObject(const std::string& name, bool includeInactive) const {
    for (SceneObject* o : all_)
        if (o->name == name && !o->destroying_ && (includeInactive || o->activeInHierarchy_)) return o;
    return nullptr;
}

int Engine::AddFrameHook(FramePhase phase, std::function<void()> fn) {
    Hook h{nextHookToken_, std::move(fn), false};
    // While hooks run, their list must not move: new ones join after the run.
    if (runningHooks_ > 0) pendingHooks_.emplace_back(phase, std::move(h));
    else hooks_[static_cast<std::size_t>(phase)].push_back(std::move(h));
    return nextHookToken_++;
}

// While hooks run, entries are only marked: erasing would shift the list and could destroy the
// function being executed. A marked hook not yet reached is skipped in the same pass.
void Engine::RemoveFrameHook(int token) {
    for (auto& list : hooks_)
        for (Hook& h : list)
            if (h.token == token) h.removed = true;
    for (auto& [phase, h] : pendingHooks_)
        if (h.token == token) h.removed = true;
    if (runningHooks_ == 0) CompactHooks();
}

void Engine::CompactHooks() {
    // Pending hooks join before the sweep, so one added and removed during the same run is dropped
    // here too.
    for (auto& [phase, h] : pendingHooks_) hooks_[static_cast<std::size_t>(phase)].push_back(std::move(h));
    pendingHooks_.clear();
    for (auto& list : hooks_)
        list.erase(std::remove_if(list.begin(), list.end(), [](const Hook& h) { return h.removed; }), list.end());
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<std::size_t>(phase)];
    if (list.empty()) return;
    ++runningHooks_;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (!list[i].removed) list[i].fn();
    // Runs may nest, and only the outermost may compact. Only this phase's list is checked for
    // marks; one left in another list is skipped there until a later compaction.
    if (--runningHooks_ == 0 && (!pendingHooks_.empty() || std::any_of(list.begin(), list.end(), [](const Hook& h) {
                                     return h.removed;
                                 })))
        CompactHooks();
}

void Engine::RunStarts() {
    // Components enabled by an OnStart start in the same step.
    while (!startQueue_.empty()) {
        auto queue = std::move(startQueue_);
        startQueue_.clear();
        for (auto& r : queue) {
            Component* c = r.Get();
            if (!c) continue;
            // Cleared before the checks below, so a component passed over now can be queued again
            // by its next activation.
            c->startQueued_ = false;
            if (c->started_) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when next enabled
            c->started_ = true;
            c->OnStart();
        }
    }
}

int Engine::AddInvoke(Component& owner, std::function<void()> op, float delay, float period) {
    // A negative delay counts as zero. At time 3 a delay of 0.5 makes the first call due at 3.5.
    invokes_.push_back({nextInvokeToken_, Ref<Component>(&owner), std::move(op), time_ + std::max(0.0f, delay), period});
    return nextInvokeToken_++;
}

// Clearing the owner disarms the entry without erasing it, so an op may cancel any invoke, its own
// included, while RunInvokes walks the list by index.
void Engine::CancelInvoke(int token) {
    for (auto& inv : invokes_)
        if (inv.token == token) inv.owner.Reset();
}

void Engine::RunInvokes() {
    for (std::size_t i = 0; i < invokes_.size(); ++i) {
        // The small tolerance keeps rounding in the summed time from pushing a call to the next
        // frame. An entry added during the pass with no delay is reached in the same pass.
        if (!invokes_[i].owner || invokes_[i].next > time_ + 1e-6) continue;
        auto op = invokes_[i].op;
        // Advances from the due time, not from now, so lateness does not add up. Each entry fires
        // at most once per pass: due at 0.1 with period 0.1 and time 0.25, it fires once, moves to
        // 0.2 and catches up next frame. This happens before op, so a cancel from inside op
        // sticks.
        if (invokes_[i].period > 0) invokes_[i].next += invokes_[i].period;
        else invokes_[i].owner.Reset();
        op();  // may add invokes: index loop, copy of op
    }
    invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const Invoke& v) { return !v.owner; }),
                   invokes_.end());
}

// Walking all_ gives object creation order, then component order. Inactive components are listed
// too, so toggling them needs no rebuild; Step checks their state at each call.
void Engine::RebuildHookLists() {
    hookListsDirty_ = false;
    frameList_.clear();
    afterList_.clear();
    for (SceneObject* o : all_) {
        for (const auto& c : o->components_) {
            if (c->hasFrameHook_) frameList_.push_back(c.get());
            if (c->hasAfterFrameHook_) afterList_.push_back(c.get());
        }
    }
}

void Engine::Step(float dt) {
    ++frameCount_;
    unscaledDeltaTime_ = dt;
    // With dt 0.02 and a time scale of 0.5, deltaTime_ is 0.01. At scale 0 game time stands still,
    // yet frames and unscaled time go on.
    deltaTime_ = dt * timeScale_;
    time_ += deltaTime_;
    unscaledTime_ += dt;

    RunHooks(FramePhase::Input);                            // 1
    RunStarts();                                            // 2
    // 3: the lists hold components that have the hook, in object creation then component order;
    // anything made during the step is not started yet and waits for the next frame.
    if (hookListsDirty_) RebuildHookLists();
    for (std::size_t i = 0, n = frameList_.size(); i < n; ++i) {
        Component& c = *frameList_[i];
        // Checked right before each call, since an earlier OnFrame may have disabled or destroyed
        // this one. Destroyed components can still be read here because freeing waits for step 8.
        if (!c.started_ || !c.enabledHook_ || !c.owner_->activeInHierarchy_ || c.owner_->destroying_) continue;
        c.OnFrame();
    }
    RoutineScheduler::ResumeFrameWaits(frameCount_, time_);  // 4
    RunInvokes();
    // OnFrame, routines and invokes may have changed the components since step 3, so the flag is
    // tested again.
    if (hookListsDirty_) RebuildHookLists();                  // 5
    for (std::size_t i = 0, n = afterList_.size(); i < n; ++i) {
        Component& c = *afterList_[i];
        if (!c.started_ || !c.enabledHook_ || !c.owner_->activeInHierarchy_ || c.owner_->destroying_) continue;
        c.OnAfterFrame();
    }
    RunHooks(FramePhase::Collisions);                       // 6
    RunHooks(FramePhase::Render);
    RoutineScheduler::ResumeEndOfFrameWaits();              // 7
    RunHooks(FramePhase::EndOfFrame);
    if (!delayedDestroys_.empty()) {                        // 8
        // Destroy runs hooks that may schedule further delayed destroys. Those go into the emptied
        // list, and entries not yet due are put back beside them.
        auto due = std::move(delayedDestroys_);
        delayedDestroys_.clear();
        for (auto& d : due) {
            if (!d.target) continue;
            if (d.at <= time_ + 1e-6) Destroy(d.target.Get());
            else delayedDestroys_.push_back(std::move(d));
        }
    }
    // Comes after the delayed destroys, so those due are freed in this same frame, and before the
    // SceneLoad hooks, so a load starts with this frame's objects gone.
    FreeDestroyed();
    RunHooks(FramePhase::SceneLoad);
}

void Engine::Quit() {
    if (quitDone_) return;
    quitDone_ = true;
    quitRequested_ = true;
    // OnQuit may destroy other components, so they are held as Refs. Components whose OnCreate
    // never ran are left out.
    std::vector<Ref<Component>> all;
    for (SceneObject* o : all_)
        for (const auto& c : o->components_)
            if (c->created_) all.emplace_back(c.get());
    for (auto& r : all)
        if (Component* c = r.Get()) c->OnQuit();
    RunHooks(FramePhase::Quit);
}

namespace Random {

int Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2. An
    // empty range such as (5, 5) returns 5 above without using up a draw.
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(Engine::Get().rng());
}

float Value() {
    // Both ends reachable: divide by the largest draw, not by its count.
    auto& g = Engine::Get().rng();
    // Divided in double, because float cannot hold every 32-bit draw exactly.
    return static_cast<float>(static_cast<double>(g() - g.min()) / static_cast<double>(g.max() - g.min()));
}

float Range(float minInclusive, float maxInclusive) {
    // From 2 to 4, a Value of 0.25 gives 2.5. Swapped bounds work as well: from 4 to 2 it gives
    // 3.5.
    return minInclusive + (maxInclusive - minInclusive) * Value();
}

void Seed(std::uint32_t seed) { Engine::Get().Seed(seed); }

}  // namespace Random
}  // namespace dressup
