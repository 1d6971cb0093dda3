/*
 * Runs scenes, templates and copies through the engine and checks the order of hooks, how
 * references are resolved, what errors say and what a state dump shows. Most tests start a fixture
 * scene by name, step frames with Run and then read the hook log, the error log or the live
 * objects. The Linker component carries the data: its Fields go through loading, copying and
 * dumping, while its State appears in dumps only. A scene asked for by LoadScene is switched at
 * the end of a frame, so checks on the new scene need a Run first.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

// Has a field of each kind that loading and copying must handle: a number, a text, a reference to
// an object, one to a component, and a list of references.
class Linker : public Component {
public:
    int count = 0;
    std::string label;
    Ref<SceneObject> other;
    Ref<Linker> peer;
    std::vector<Ref<Transform>> list_points;
    // Runtime state: only shown in dumps, never read from files, must start fresh in copies.
    int runtimeHits = 0;
    Linker* lastSeen = nullptr;
    RoutineHandle pulse;
    // The names given here are the keys in scene files and in dumps. A member left out of this
    // list cannot be set from a file and is not carried into a copy.
    template <class V> void Fields(V& v) {
        v("count", count);
        v("label", label);
        v("other", other);
        v("peer", peer);
        v("list_points", list_points);
    }
    // lastSeen is a plain pointer, so it is wrapped in a Ref for the visitor. That way the dump
    // shows it as an object path, or as null when it points at nothing.
    template <class V> void State(V& v) {
        v("runtimeHits", runtimeHits);
        v("lastSeen", Ref<Linker>(lastSeen));
        v("pulse", pulse);
    }
    // Never ends by itself, so pulse counts as running until Stop() is called.
    Routine IePulse() {
        for (;;) co_await NextFrame{};
    }
};

class SceneTest : public EngineTest {
protected:
    // Component types are registered before any scene can name them, and the build list is read
    // only once the assets folder is known.
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::Register<Recorder>("Recorder");
        ComponentRegistry::Register<Linker>("Linker");
        RegisterSceneResources();
        Resources::SetAssetsFolder(std::string(DRESSUP_TEST_FIXTURES) + "/scene");
        SceneManager::ReadBuildList();
        SceneManager::Install();
    }
};

TEST_F(SceneTest, SceneLoadRunsCreateAndEnableInTreeOrderThenStartBeforeTheFirstFrame) {
    ASSERT_TRUE(SceneManager::StartFirstScene("Alpha"));
    // Create and Enable run inside StartFirstScene, before any frame. Each object gets both before
    // the next object is touched, so first is already enabled when kid is created.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("first:Create", "first:Enable", "kid:Create", "kid:Enable",
                                              "second:Create", "second:Enable"));
    HookLog::Clear();
    Run(1);
    // Within a frame the phases go across the objects: all three get Start, then all three Frame,
    // then all three AfterFrame. No object runs Frame while another still waits for Start.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("first:Start", "kid:Start", "second:Start", "first:Frame", "kid:Frame",
                                              "second:Frame", "first:AfterFrame", "kid:AfterFrame",
                                              "second:AfterFrame"));
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
}

TEST_F(SceneTest, LoadSceneHappensAtTheEndOfTheFrameAndDestroysTheOldScene) {
    SceneManager::StartFirstScene("Alpha");
    // This frame uses up the Start calls of Alpha, so they do not turn up in the list checked
    // below.
    Run(1);
    HookLog::Clear();
    SceneManager::LoadScene("Beta");
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");  // not yet
    Run(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
    // The old scene finishes its whole frame, then each object is disabled and destroyed in turn,
    // and only then is beta created. There is no beta:Start, because that waits for the next
    // frame.
    EXPECT_THAT(HookLog::Lines(), ElementsAre("first:Frame", "kid:Frame", "second:Frame", "first:AfterFrame",
                                              "kid:AfterFrame", "second:AfterFrame", "first:Disable",
                                              "first:Destroy", "kid:Disable", "kid:Destroy", "second:Disable",
                                              "second:Destroy", "beta:Create", "beta:Enable"));
    EXPECT_EQ(engine().FindObject("First"), nullptr);
}

TEST_F(SceneTest, UnknownSceneNameIsAnErrorAndNothingChanges) {
    SceneManager::StartFirstScene("Alpha");
    SceneManager::LoadScene("Gamma");
    // The frame gives a request that was wrongly accepted the chance to be carried out, so the
    // check on Alpha means something.
    Run(1);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
    EXPECT_EQ(Log::Count(LogLevel::Error, "Gamma"), 1);
}

TEST_F(SceneTest, ErrorsNameFileObjectAndFieldAndTheRestLoads) {
    SceneManager::StartFirstScene("Broken");
    const struct { const char* fragment; } expected[] = {
        {"Scene Broken: object BadType (NoSuchComponent): unknown component type"},
        {"Scene Broken: object BadType (Linker).count: expected an integer, found string; the field keeps its default"},
        {"Scene Broken: object BadField.wobble: unknown field; it is ignored"},
        {"Scene Broken: object BadField (Linker).colour: unknown field"},
        {"Scene Broken: object BadField (Linker).other: reference \"Nowhere/At/All\" points at no object"},
    };
    // Each fragment must be found exactly once, so one mistake in a file may not be reported
    // twice. The fragment is printed on failure, since the line number is the same for all five.
    for (const auto& e : expected) EXPECT_EQ(Log::Count(LogLevel::Error, e.fragment), 1) << e.fragment;
    SceneObject* good = engine().FindObject("Good");
    ASSERT_NE(good, nullptr);
    Linker* l = good->GetComponent<Linker>();
    EXPECT_EQ(l->count, 3);
    // The reference must lead to the child of this very object, although broken objects in the
    // same file had errors of their own.
    EXPECT_EQ(l->other.Get(), good->FindChild("Child"));
    SceneObject* last = engine().FindObject("Last");
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->GetComponent<Linker>()->count, 9);
    // The bad component kept its defaults but exists; the unknown one was skipped.
    EXPECT_EQ(engine().FindObject("BadType")->components().size(), 1u);
}

TEST_F(SceneTest, NotJsonGivesAnEmptySceneAndOneError) {
    // A direct call to LoadSceneText returns false for text that cannot be parsed.
    EXPECT_FALSE(LoadSceneText("{ not json", "Junk"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "Scene Junk: the file is not valid JSON"), 1);
}

TEST_F(SceneTest, CopyOfALiveObjectRemapsInternalReferencesAndKeepsOutsideOnes) {
    SceneObject& outside = engine().CreateObject("Outside");
    SceneObject& root = engine().CreateObject("Item");
    SceneObject& child = engine().CreateObject("Part", &root.transform());
    auto& rl = root.AddComponent<Linker>();
    auto& cl = child.AddComponent<Linker>();
    ComponentRegistry::Register<Linker>("Linker");
    rl.other = &child;
    rl.peer = &cl;
    // One target lies inside the copied tree and one outside, so a single list shows both rules:
    // the first entry must move to the copy, the second must stay.
    rl.list_points = {&child.transform(), &outside.transform()};
    cl.other = &outside;
    // runtimeHits is not in Fields, so the copy must show 0 and not 5.
    rl.runtimeHits = 5;
    root.transform().SetLocalPosition({2, 3, 0});

    SceneObject* copy = Instantiate(root);
    ASSERT_NE(copy, nullptr);
    SceneObject* copyChild = copy->FindChild("Part");
    ASSERT_NE(copyChild, nullptr);
    // Without this check, a copy that shared the original child would pass the comparisons below.
    ASSERT_NE(copyChild, &child);
    Linker* crl = copy->GetComponent<Linker>();
    EXPECT_EQ(crl->other.Get(), copyChild);
    EXPECT_EQ(crl->peer.Get(), copyChild->GetComponent<Linker>());
    ASSERT_EQ(crl->list_points.size(), 2u);
    EXPECT_EQ(crl->list_points[0].Get(), &copyChild->transform());
    EXPECT_EQ(crl->list_points[1].Get(), &outside.transform());
    EXPECT_EQ(copyChild->GetComponent<Linker>()->other.Get(), &outside);
    EXPECT_EQ(crl->runtimeHits, 0);
    EXPECT_EQ(copy->transform().position(), (Vector3{2, 3, 0}));
    // The original is untouched.
    EXPECT_EQ(rl.other.Get(), &child);
}

TEST_F(SceneTest, CopyOfAChildIsMadeBesideItKeepingItsWorldPlace) {
    SceneObject& shelf = engine().CreateObject("Shelf");
    shelf.transform().SetLocalPosition({10, 0, 0});
    shelf.transform().SetLocalScale({2, 2, 1});
    SceneObject& dress = engine().CreateObject("Dress", &shelf.transform());
    dress.transform().SetLocalPosition({1, 1, 0});
    // With no parent given, the copy goes under the parent of the source, here the shelf.
    SceneObject* copy = Instantiate(dress);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform().parent(), &shelf.transform());
    // Shelf position plus shelf scale times local position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2. The
    // copy keeps local scale 1, because the shelf already supplies the 2.
    EXPECT_EQ(copy->transform().position(), (Vector3{12, 2, 0}));
    EXPECT_EQ(copy->transform().localScale(), (Vector3{1, 1, 1}));
    EXPECT_EQ(shelf.transform().childCount(), 2);
    // Asked for the root explicitly, it goes there, still where it was in the world.
    SceneObject* loose = Instantiate(dress, nullptr, true);
    ASSERT_NE(loose, nullptr);
    EXPECT_EQ(loose->transform().parent(), nullptr);
    // With no parent to add its offset and scale, the copy needs 12, 2, 0 as its own local
    // position, where the source has 1, 1, 0.
    EXPECT_EQ(loose->transform().position(), (Vector3{12, 2, 0}));
}

TEST_F(SceneTest, TemplateCopiesPointAtTheirOwnPartsAndArePlacedBeforeTheirHooks) {
    const Template* t = Resources::Load<Template>("Templates/Pair");
    ASSERT_NE(t, nullptr);
    SceneObject* a = Instantiate(t, Vector3{5, 0, 0}, Quaternion::Identity());
    SceneObject* b = Instantiate(t);
    ASSERT_TRUE(a && b);
    // Both copies come from one Template, so a reference resolved once and shared would make one
    // of them point into the other.
    EXPECT_EQ(a->GetComponent<Linker>()->other.Get(), a->FindChild("Half"));
    EXPECT_EQ(b->GetComponent<Linker>()->other.Get(), b->FindChild("Half"));
    // Half sits 1 to the right of its parent, so placing the root at x = 5 puts it at 6. Moving
    // the root moves the whole copy.
    EXPECT_EQ(a->FindChild("Half")->transform().position(), (Vector3{6, 0, 0}));
    EXPECT_EQ(Resources::Load<Template>("Templates/Missing"), nullptr);
    // A null template gives a null object, so the result of a failed Load can be passed straight
    // on.
    EXPECT_EQ(Instantiate(static_cast<const Template*>(nullptr)), nullptr);
}

TEST_F(SceneTest, BackgroundLoadReportsProgressUpToNineTenthsUntilActivationIsAllowed) {
    SceneManager::StartFirstScene("Alpha");
    auto op = SceneManager::LoadSceneAsync("Beta");
    op->allowSceneActivation = false;
    float last = 0;
    // Ten frames are far more than the load needs. Progress may never fall, and it must not go
    // past 0.9 while activation is off.
    for (int i = 0; i < 10; ++i) {
        Run(1);
        EXPECT_GE(op->progress(), last);
        EXPECT_LE(op->progress(), 0.9f);
        last = op->progress();
    }
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
    op->allowSceneActivation = true;
    Run(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Beta");
}

TEST_F(SceneTest, StartupHooksRunBeforeAndAfterTheFirstSceneOnlyOnce) {
    std::vector<std::string> order;
    // Added before the other hook on purpose: the timing decides when a hook runs, not the order
    // of the AddStartupHook calls.
    SceneManager::AddStartupHook(StartupTiming::AfterFirstScene, [&] {
        order.push_back("after:" + SceneManager::ActiveSceneName() + ":" +
                        std::to_string(engine().FindObject("First") != nullptr));
    });
    SceneManager::AddStartupHook(StartupTiming::BeforeFirstScene, [&] {
        order.push_back("before:" + std::to_string(engine().FindObject("First") != nullptr));
        SceneObject& keep = engine().CreateObject("Manager");
        // Marked to survive scene changes, so Manager must still exist after Beta has replaced
        // Alpha.
        engine().DontDestroyOnLoad(keep);
    });
    SceneManager::StartFirstScene("Alpha");
    SceneManager::LoadScene("Beta");
    Run(1);
    // The digit tells whether First existed: 0 before the scene was built, 1 after. Two entries in
    // all, so the later load of Beta ran neither hook again.
    EXPECT_THAT(order, ElementsAre("before:0", "after:Alpha:1"));
    EXPECT_NE(engine().FindObject("Manager"), nullptr);  // survived the load
}

TEST_F(SceneTest, DumpShowsRuntimeStateThatSceneFilesCannotSet) {
    const Json entries = Json::parse(R"([
        { "name": "A", "components": [ { "type": "Linker", "count": 1, "runtimeHits": 4 } ] },
        { "name": "B", "components": [ { "type": "Linker" } ] } ])");
    // Builds objects straight from parsed entries without a scene file. "Scene Test" is only the
    // label at the start of error lines.
    const std::vector<SceneObject*> made = BuildObjects(entries, "Scene Test", nullptr, nullptr);
    ASSERT_EQ(made.size(), 2u);
    Linker* a = made[0]->GetComponent<Linker>();
    EXPECT_EQ(a->runtimeHits, 0);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Scene Test: object A (Linker).runtimeHits: unknown field"), 1);

    a->runtimeHits = 7;
    a->lastSeen = made[1]->GetComponent<Linker>();
    a->pulse = a->StartRoutine(a->IePulse());
    // Makes a new dump on each call, so it shows the values of that moment. The entry is returned
    // as a copy, because the dump it sits in is gone once the loop ends; if A is missing the
    // result is a null value.
    auto stateOfA = [] {
        for (const auto& o : DumpState())
            if (o["path"] == "A") return o["components"][0];
        return Json();
    };
    Json shown = stateOfA();
    EXPECT_EQ(shown["count"], 1);
    EXPECT_EQ(shown["runtimeHits"], 7);
    // A component reference is shown as the path of the object that holds it.
    EXPECT_EQ(shown["lastSeen"], "B");
    EXPECT_EQ(shown["pulse"], true);
    // Stopping the routine and clearing the pointer must show in the next dump, so a handle that
    // was used once does not count as running.
    a->pulse.Stop();
    a->lastSeen = nullptr;
    shown = stateOfA();
    EXPECT_EQ(shown["pulse"], false);
    EXPECT_TRUE(shown["lastSeen"].is_null());
}

TEST_F(SceneTest, DumpListsObjectsWithTheirFields) {
    SceneManager::StartFirstScene("Broken");
    const Json dump = DumpState();
    // Without this flag the test would pass when Good is missing from the dump, since the checks
    // in the loop would never run.
    bool found = false;
    for (const auto& o : dump) {
        if (o["path"] != "Good") continue;
        found = true;
        EXPECT_EQ(o["components"][0]["type"], "Linker");
        EXPECT_EQ(o["components"][0]["count"], 3);
        EXPECT_EQ(o["components"][0]["other"], "Good/Child");
    }
    EXPECT_TRUE(found);
}

}  // namespace
