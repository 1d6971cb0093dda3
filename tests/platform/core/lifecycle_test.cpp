/*
 * Builds small object trees, advances the engine with Run(n) and compares what the Recorder
 * components wrote to HookLog with the exact expected sequence. Create, Enable, Disable and
 * Destroy hooks show up at once, inside the call that causes them, while Start, Frame and
 * AfterFrame need a Run. The log keeps growing during a test, so a test either lists its lines
 * from the beginning or clears the log after a warm-up frame. Destroyed objects stay readable
 * until the end of a frame, which is why Ref checks come after a Run. The later tests cover scene
 * ownership, what Engine::Reset wipes, and Random.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/scene/SceneData.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

class LifecycleTest : public EngineTest {};

// Creates another object from its OnFrame, once.
class Spawner : public Component {
public:
    // Both the result and the once-only guard: an empty Ref tests false, so the first OnFrame
    // creates the child and later ones return early.
    Ref<SceneObject> spawned;
    void OnFrame() override {
        if (spawned) return;
        SceneObject& o = Engine::Get().CreateObject("child");
        // The recorder is attached in the middle of a frame, so its Create and Enable are logged
        // from here while Start has to wait.
        o.AddComponent<Recorder>();
        spawned = &o;
    }
};

// Destroys the object that victim points at, which need not be its own. An empty victim makes
// OnFrame do nothing, and once the destroyed object is freed the Ref is empty again.
class SelfDestroyer : public Component {
public:
    Ref<SceneObject> victim;
    void OnFrame() override {
        if (victim) Destroy(victim.Get());
    }
};

TEST_F(LifecycleTest, CreatedObjectGetsCreateEnableAtOnceThenStartBeforeItsFirstFrame) {
    SceneObject& o = engine().CreateObject("a");
    o.AddComponent<Recorder>();
    // No Run has happened yet, so AddComponent itself must have delivered both hooks.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("a:Create", "a:Enable"));
    Run(2);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("a:Create", "a:Enable", "a:Start", "a:Frame", "a:AfterFrame",
                                              "a:Frame", "a:AfterFrame"));
}

TEST_F(LifecycleTest, ObjectCreatedMidFrameWaitsForTheNextFrame) {
    SceneObject& s = engine().CreateObject("spawner");
    s.AddComponent<Spawner>();
    Run(1);
    // The child logs no Start, Frame or AfterFrame in the frame that made it, although that frame
    // was still going on when it appeared.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("child:Create", "child:Enable"));
    Run(1);
    EXPECT_THAT(HookLog::Lines(), ElementsAre("child:Create", "child:Enable", "child:Start", "child:Frame",
                                              "child:AfterFrame"));
}

TEST_F(LifecycleTest, InactiveObjectGetsNoHooksUntilActivated) {
    SceneObject& parent = engine().CreateObject("parent");
    // Switched off before the recorder is attached below; on an active parent, Create and Enable
    // would fire inside AddComponent.
    parent.SetActive(false);
    SceneObject& child = engine().CreateObject("kid", &parent.transform());
    child.AddComponent<Recorder>();
    Run(3);
    EXPECT_TRUE(HookLog::Lines().empty());
    // The child's own flag was never turned off; the inactive parent alone decides this answer.
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    // The withheld hooks arrive inside SetActive, without a frame in between.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("kid:Create", "kid:Enable"));
    // Turning off and on again before the first frame logs Disable and Enable, yet leaves the
    // pending Start for the Run that follows.
    parent.SetActive(false);
    parent.SetActive(true);
    Run(1);
    // OnCreate once only; Enable/Disable each time; Start once.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("kid:Create", "kid:Enable", "kid:Disable", "kid:Enable", "kid:Start",
                                              "kid:Frame", "kid:AfterFrame"));
}

// Counts, when it is created, the active objects below it (as an item strip counts its items).
class StripItem : public Component {};
class ChildCounter : public Component {
public:
    // -1 means OnCreate has not run, which 0 could not tell apart from having run and found no
    // active items.
    int seen = -1;
    // The lookup passes no request for inactive objects, so the count depends on the items being
    // active already. If activation went object by object and ran hooks on the way, the strip
    // would be first and would count 0.
    void OnCreate() override { seen = static_cast<int>(sceneObject().GetComponentsInChildren<StripItem>().size()); }
};

TEST_F(LifecycleTest, ActivatingAParentMarksItsSubtreeActiveBeforeAnyHookRuns) {
    SceneObject& parent = engine().CreateObject("strip");
    parent.SetActive(false);
    // The parent is inactive here, so OnCreate is held back and runs inside the later
    // SetActive(true), when both items exist.
    auto& counter = parent.AddComponent<ChildCounter>();
    engine().CreateObject("a", &parent.transform()).AddComponent<StripItem>();
    engine().CreateObject("b", &parent.transform()).AddComponent<StripItem>();
    parent.SetActive(true);
    EXPECT_EQ(counter.seen, 2) << "both items are active when the strip's OnCreate runs";
}

TEST_F(LifecycleTest, DisabledComponentGetsNoFrameButKeepsItsObjectsOthers) {
    SceneObject& o = engine().CreateObject("o");
    auto& a = o.AddComponent<Recorder>();
    // The tag takes the place of the object's name in the log lines; without it both recorders
    // would log as "o".
    a.tag = "a";
    auto& b = o.AddComponent<Recorder>();
    b.tag = "b";
    // Uses up the one-time Start hooks, so that after the Clear only the effects of disabling are
    // left.
    Run(1);
    HookLog::Clear();
    a.SetEnabled(false);
    Run(1);
    // "a:Disable" comes from SetEnabled itself, ahead of the frame; the object stays active, so b
    // runs as before.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("a:Disable", "b:Frame", "b:AfterFrame"));
}

TEST_F(LifecycleTest, DestroyRunsDisableAndDestroyAtOnceAndRefTurnsNoneAtEndOfFrame) {
    SceneObject& victim = engine().CreateObject("victim");
    victim.AddComponent<Recorder>();
    engine().CreateObject("child", &victim.transform()).AddComponent<Recorder>();
    SceneObject& killer = engine().CreateObject("killer");
    // The killer was created last, so in the shared frame its OnFrame comes after those of victim
    // and child.
    killer.AddComponent<SelfDestroyer>().victim = &victim;
    Ref<SceneObject> ref = &victim;
    Ref<Recorder> compRef = victim.GetComponent<Recorder>();
    Run(1);  // victim runs its first frame before the killer's OnFrame destroys it
    // The end of the frame has freed the object, so the plain reference victim must not be used
    // from here on; the Refs can still be asked.
    EXPECT_FALSE(ref);
    EXPECT_FALSE(compRef);
    // Both Frame lines come first, then the killer destroys the tree: the parent gets Disable and
    // Destroy, then the child. There are no AfterFrame lines, because both objects were already
    // destroyed when that phase began.
    EXPECT_THAT(HookLog::Lines(),
                ElementsAre("victim:Create", "victim:Enable", "child:Create", "child:Enable", "victim:Start",
                            "child:Start", "victim:Frame", "child:Frame", "victim:Disable", "victim:Destroy",
                            "child:Disable", "child:Destroy"));
    EXPECT_EQ(engine().FindObject("child"), nullptr);
}

TEST_F(LifecycleTest, RefStaysValidUntilTheEndOfTheFrameOfDestruction) {
    SceneObject& o = engine().CreateObject("o");
    Ref<SceneObject> ref = &o;
    Destroy(o);
    // Destroy was called outside a frame, so the object is only marked and can still be read
    // through the Ref. The next Run frees it.
    EXPECT_TRUE(ref);
    EXPECT_TRUE(ref->isDestroying());
    Run(1);
    EXPECT_FALSE(ref);
}

// One frame frees many objects at once: children among kept siblings, a root inside a tree
// destroyed too, and roots between kept ones; whatever stays keeps its order.
TEST_F(LifecycleTest, FreeingABatchKeepsTheOrderOfWhatStays) {
    std::vector<SceneObject*> roots;
    for (int i = 0; i < 6; ++i) roots.push_back(&engine().CreateObject("root" + std::to_string(i)));
    std::vector<SceneObject*> kids;
    for (int i = 0; i < 6; ++i) kids.push_back(&engine().CreateObject("kid" + std::to_string(i), &roots[0]->transform()));
    SceneObject& grandkid = engine().CreateObject("grandkid", &kids[1]->transform());
    Destroy(grandkid);  // on its own first, then again inside kid1's tree
    for (int i : {1, 3, 4}) Destroy(*kids[static_cast<std::size_t>(i)]);
    for (int i : {1, 2, 5}) Destroy(*roots[static_cast<std::size_t>(i)]);
    // Taken after the Destroy calls and still including the doomed objects, since they leave the
    // scene at the end of the frame.
    const std::size_t before = engine().activeScene().objectCount();
    Run(1);
    // The seven are grandkid, kid1, kid3, kid4, root1, root2 and root5. The grandkid was destroyed
    // directly and again through kid1, and must be taken off once.
    EXPECT_EQ(engine().activeScene().objectCount(), before - 7);
    std::vector<std::string> names;
    for (SceneObject* r : engine().activeScene().roots()) names.push_back(r->name);
    EXPECT_THAT(names, ElementsAre("root0", "root3", "root4"));
    names.clear();
    for (Transform* t : roots[0]->transform().children()) names.push_back(t->sceneObject().name);
    EXPECT_THAT(names, ElementsAre("kid0", "kid2", "kid5"));
    // Passing true searches inactive objects as well, so null means gone and not merely hidden.
    EXPECT_EQ(engine().FindObject("grandkid", true), nullptr);
    EXPECT_EQ(engine().FindObject("kid3", true), nullptr);
    EXPECT_NE(engine().FindObject("kid5", true), nullptr);
}

TEST_F(LifecycleTest, DestroyAfterDelayWaitsThatManySecondsOfGameTime) {
    SceneObject& o = engine().CreateObject("o");
    Ref<SceneObject> ref = &o;
    Destroy(&o, 0.5f);
    Run(29);  // 0.483 s
    EXPECT_TRUE(ref);
    // 31 frames make about 0.517 s. Going two frames further avoids depending on how rounding
    // falls at frame 30, exactly 0.5 s.
    Run(2);
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, DestroyedComponentLeavesItsObject) {
    SceneObject& o = engine().CreateObject("o");
    auto& r = o.AddComponent<Recorder>();
    Destroy(r);
    Run(1);
    EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
    // Disable and Destroy were logged by Destroy itself, before the first frame, so Start never
    // comes. The object outlives its component and can still be asked for it.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("o:Create", "o:Enable", "o:Disable", "o:Destroy"));
}

TEST_F(LifecycleTest, QuitReachesEveryCreatedComponent) {
    engine().CreateObject("a").AddComponent<Recorder>();
    SceneObject& b = engine().CreateObject("b");
    // Must precede AddComponent; with b active, its recorder would be created at once and would
    // then be told of the quit.
    b.SetActive(false);
    b.AddComponent<Recorder>();  // never created: no quit
    engine().Quit();
    EXPECT_THAT(HookLog::Lines(), ElementsAre("a:Create", "a:Enable", "a:Quit"));
}

TEST_F(LifecycleTest, LookupsFindByNameLastMatchWinsAndHonourInactive) {
    SceneObject& root = engine().CreateObject("root");
    SceneObject& a = engine().CreateObject("item", &root.transform());
    SceneObject& mid = engine().CreateObject("mid", &root.transform());
    SceneObject& b = engine().CreateObject("item", &mid.transform());
    // The walk meets a first, then mid, then b below mid, so b is the last match.
    EXPECT_EQ(root.FindChild("item"), &b);
    mid.SetActive(false);
    EXPECT_EQ(root.FindChild("item", true), &b);
    // Skipping inactive objects cuts off everything under mid, which leaves a as the only match.
    EXPECT_EQ(root.FindChild("item", false), &a);
    EXPECT_EQ(root.FindChild("root"), nullptr);  // descendants only

    // Attached while mid is inactive: the component can be looked up although none of its hooks
    // has run.
    b.AddComponent<Recorder>();
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(false), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Recorder>(true), b.GetComponent<Recorder>());
    // The search upwards begins with the object itself, and finds the recorder even though b is
    // inactive in the hierarchy.
    EXPECT_EQ(b.GetComponentInParent<Recorder>(), b.GetComponent<Recorder>());
    EXPECT_TRUE(FindObjectsOfType<Recorder>().empty());  // inactive
    mid.SetActive(true);
    EXPECT_EQ(FindObjectsOfType<Recorder>().size(), 1u);
}

TEST_F(LifecycleTest, ComponentsRunInObjectCreationOrderThenComponentOrder) {
    SceneObject& first = engine().CreateObject("first");
    SceneObject& second = engine().CreateObject("second");
    // Components are attached to second before first on purpose. The expected order is f1, s1, s2,
    // so the creation order of the objects decides, and the order of attaching counts only within
    // one object.
    second.AddComponent<Recorder>().tag = "s1";
    first.AddComponent<Recorder>().tag = "f1";
    second.AddComponent<Recorder>().tag = "s2";
    Run(1);
    HookLog::Clear();
    Run(1);
    // The whole Frame phase finishes before the first AfterFrame.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("f1:Frame", "s1:Frame", "s2:Frame", "f1:AfterFrame", "s1:AfterFrame",
                                              "s2:AfterFrame"));
}

TEST_F(LifecycleTest, PersistentObjectSurvivesSceneReplacement) {
    SceneObject& keep = engine().CreateObject("keep");
    engine().CreateObject("lose");
    engine().DontDestroyOnLoad(keep);
    Ref<SceneObject> keepRef = &keep;
    engine().ReplaceActiveScene("Next");
    EXPECT_TRUE(keepRef);
    // No Run separates this from the replacement: the old scene's object can no longer be found as
    // soon as the call returns.
    EXPECT_EQ(engine().FindObject("lose"), nullptr);
    EXPECT_EQ(engine().activeScene().name, "Next");
}

// Ownership follows the root: a child of a persistent object survives the scene, a persistent
// object hung under a scene object goes with it (hooks included).
TEST_F(LifecycleTest, ReparentingMovesTheSubtreeToTheNewRootsScene) {
    SceneObject& keeper = engine().CreateObject("keeper");
    engine().DontDestroyOnLoad(keeper);
    SceneObject& child = engine().CreateObject("child");
    child.AddComponent<Recorder>();
    SceneObject& grandchild = engine().CreateObject("grandchild", &child.transform());
    child.transform().SetParent(&keeper.transform());
    EXPECT_EQ(child.scene(), &engine().persistentScene());
    // The grandchild was not touched itself; moving its parent carried it into the persistent
    // scene.
    EXPECT_EQ(grandchild.scene(), &engine().persistentScene());

    SceneObject& host = engine().CreateObject("host");
    SceneObject& drifter = engine().CreateObject("drifter");
    drifter.AddComponent<Recorder>();
    engine().DontDestroyOnLoad(drifter);
    // Hanging it under a scene object undoes the DontDestroyOnLoad above, as the next check shows.
    drifter.transform().SetParent(&host.transform());
    EXPECT_EQ(drifter.scene(), &engine().activeScene());

    Ref<SceneObject> childRef = &child, drifterRef = &drifter;
    HookLog::Clear();
    engine().ReplaceActiveScene("Next");
    // Needed for drifterRef to turn empty, and it is also the first frame of child, whose Start
    // has been pending since creation.
    Run(1);
    EXPECT_TRUE(childRef);
    // Has to stop the test on failure, because the next line takes child 0.
    ASSERT_EQ(keeper.transform().childCount(), 1);
    EXPECT_EQ(&keeper.transform().GetChild(0)->sceneObject(), &child);
    EXPECT_EQ(engine().FindObject("grandchild"), &grandchild);
    EXPECT_FALSE(drifterRef);
    EXPECT_EQ(engine().FindObject("drifter", true), nullptr);
    // The drifter never saw a frame, so it goes without a Start. Its two lines come from the
    // replacement and precede the child's first frame.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("drifter:Disable", "drifter:Destroy", "child:Start", "child:Frame", "child:AfterFrame"));
    EXPECT_EQ(engine().persistentScene().objectCount(), 3u);
    // The same three objects as in the persistent scene (keeper, child, grandchild), so the new
    // active scene is empty.
    EXPECT_EQ(engine().allObjects().size(), 3u);
}

// A game class tree: the base has no per-frame hook, the leaf calls it anyway.
class ButtonBase : public Component {};
class PulseButton : public ButtonBase {
public:
    int frames = 0, afterFrames = 0;
    void OnFrame() override {
        // ButtonBase declares no OnFrame, so this reaches the one inherited from Component.
        // Calling it must not stop later frames, which the expected count of 4 checks.
        ButtonBase::OnFrame();
        ++frames;
    }
    void OnAfterFrame() override {
        ButtonBase::OnAfterFrame();
        ++afterFrames;
    }
};
class QuietButton : public PulseButton {};  // inherits the hooks from its base
// Code that names PrivateHook cannot call OnFrame, but a virtual call through Component still
// reaches it, since access is checked on the type used in the call.
class PrivateHook : public Component {
public:
    int frames = 0;

private:
    void OnFrame() override { ++frames; }
};

TEST_F(LifecycleTest, CallingABaseClassFrameHookKeepsTheOverrideRunning) {
    auto& direct = engine().CreateObject("a").AddComponent<PulseButton>();
    auto& inherited = engine().CreateObject("b").AddComponent<QuietButton>();
    auto& hidden = engine().CreateObject("c").AddComponent<PrivateHook>();
    // Has to come before the Find below. It allows a second way of attaching, by registered name
    // instead of by type, which must find the same hooks.
    ComponentRegistry::Register<PulseButton>("PulseButton");
    auto& loaded = static_cast<PulseButton&>(
        engine().CreateObject("d").AttachComponent(ComponentRegistry::Find("PulseButton")->create(), "PulseButton"));
    Run(4);
    // The cast gives the list one element type; with a QuietButton pointer among them the loop's
    // list could not be deduced.
    for (PulseButton* b : {&direct, static_cast<PulseButton*>(&inherited), &loaded}) {
        EXPECT_EQ(b->frames, 4) << b->name();
        EXPECT_EQ(b->afterFrames, 4) << b->name();
    }
    EXPECT_EQ(hidden.frames, 4);
    EXPECT_FALSE(Component::DeclaresOnFrame<ButtonBase>());
    EXPECT_FALSE(Component::DeclaresOnAfterFrame<PrivateHook>());
    // A hook inherited from PulseButton counts as declared, whereas ButtonBase has nothing but
    // Component's own.
    EXPECT_TRUE(Component::DeclaresOnFrame<QuietButton>());
}

// Class-level state of a game class, as a manager keeps it, declared with its reset.
struct Wardrobe {
    static inline Wardrobe* instance = nullptr;
    static inline int opened = 0;
    // Not cleared by the hook, so it adds up over the whole process and tests have to compare
    // differences.
    static inline int resets = 0;
    // Constructing this static member is what registers the lambda; Engine::Reset then runs it. By
    // that time Engine::Get() already returns the new engine, so the lambda sees no objects of the
    // old run.
    static inline ResetHook resetClassState_{[] {
        instance = nullptr;
        opened = 0;
        ++resets;
        EXPECT_TRUE(Engine::Get().allObjects().empty()) << "runs in the fresh engine";
    }};
};

// The state a module keeps in the engine.
struct Tally {
    int count = 0;
};

// Says something as the run goes, as a last save that fails would.
class LastWords : public Component {
    void OnDestroy() override { Log::Error("said as the run goes"); }
};

TEST_F(LifecycleTest, OneResetStartsEveryKindOfStateAfresh) {
    static Wardrobe shared;
    Wardrobe::instance = &shared;
    Wardrobe::opened = 3;
    Engine::ModuleState<Tally>().count = 5;
    engine().CreateObject("leftover").AddComponent<LastWords>();
    Log::Info("from the old run");
    const int resetsBefore = Wardrobe::resets;
    // Tears down the leftover object on the way, so LastWords logs its error during this call.
    Engine::Reset();
    EXPECT_EQ(Wardrobe::instance, nullptr);
    EXPECT_EQ(Wardrobe::opened, 0);
    EXPECT_EQ(Wardrobe::resets, resetsBefore + 1) << "once per reset, however often the test runs";
    EXPECT_EQ(Engine::ModuleState<Tally>().count, 0);
    EXPECT_TRUE(Engine::Get().allObjects().empty());
    // The old run's line is gone while the teardown's error below survives, so the history cannot
    // simply be wiped as the last step of a reset.
    EXPECT_EQ(Log::Count(LogLevel::Info, "from the old run"), 0);
    EXPECT_EQ(Log::Count(LogLevel::Error, "said as the run goes"), 1) << "what the teardown said stays readable";
    ++Engine::ModuleState<Tally>().count;
    // Two separate ModuleState calls: the second sees the first one's increment, so both reach the
    // same object.
    EXPECT_EQ(Engine::ModuleState<Tally>().count, 1) << "the same state for the engine's whole run";
}

// A module state whose destructor reaches for another module's: it finds one, never a freed one.
struct Farewell {
    // Static because the instance is gone when the test reads it; -1 would mean the destructor
    // never ran.
    static inline int seen = -1;
    // With the old tally already freed, this call makes a new one at 0 and raises it to 1. A
    // result of 6 would mean the old count of 5 was reached.
    ~Farewell() { seen = ++Engine::ModuleState<Tally>().count; }
};

TEST_F(LifecycleTest, ModuleStatesMayReachEachOtherAsTheEngineGoes) {
    // Asked for first so that it is freed last, when the tally no longer exists.
    Engine::ModuleState<Farewell>();
    Engine::ModuleState<Tally>().count = 5;  // made later, so freed first
    Engine::Reset();
    EXPECT_EQ(Farewell::seen, 1) << "the farewell got a new tally, not the freed one";
    EXPECT_EQ(Engine::ModuleState<Tally>().count, 0) << "and the fresh engine has its own";
}

TEST(RandomTest, RangesStayInsideAndReachTheirEnds) {
    Engine::Reset();
    // A fixed seed gives the same 2000 draws on every run, so seeing both ends does not depend on
    // luck.
    Random::Seed(7);
    bool sawLow = false, sawHighMinusOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The integer form leaves out its upper end and can give 0, 1 or 2; the float form below
        // may return either end.
        const int v = Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawLow |= v == 0;
        sawHighMinusOne |= v == 2;
        const float f = Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawLow && sawHighMinusOne);
    // Equal ends leave no number to choose from, and the low end is returned.
    EXPECT_EQ(Random::Range(5, 5), 5);
    Random::Seed(7);
    const int a = Random::Range(0, 1000000);
    Random::Seed(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);
}

}  // namespace
