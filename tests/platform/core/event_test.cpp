/*
 * Checks the event channel by subscribing handlers that append to a local list or bump a counter,
 * invoking it, and comparing what was recorded. The plain cases cover call order, removal, and
 * changes made while an invocation is running. The others tie handlers to scene objects and
 * components: once the owner is being destroyed its handler is no longer called, and the channel
 * drops the entry when it is next invoked or changed. Destroy only marks the owner, so tests that
 * need it freed run a frame afterwards.
 */
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/event/Event.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

class EventTest : public EngineTest {};

// The id tells two listeners apart in the shared list, which the listener does not own. Two
// methods with the same signature let removal be tested per method.
struct Listener {
    std::vector<std::string>* out;
    std::string id;
    void OnValue(int v) { out->push_back(id + std::to_string(v)); }
    void OnOther(int v) { out->push_back(id + "other" + std::to_string(v)); }
};

TEST_F(EventTest, InvokesInSubscriptionOrderAndNothingWhenEmpty) {
    Event<int> e;
    e.Invoke(1);  // no handler: nothing happens
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Add(&b, &Listener::OnValue);
    e.Add(&a, &Listener::OnValue);
    e.Add([&](int v) { out.push_back("fn" + std::to_string(v)); });
    e.Invoke(7);
    EXPECT_THAT(out, ElementsAre("b7", "a7", "fn7"));
}

TEST_F(EventTest, RemoveComparesTheObjectAndMethodPair) {
    Event<int> e;
    std::vector<std::string> out;
    Listener a{&out, "a"}, b{&out, "b"};
    e.Add(&a, &Listener::OnValue);
    e.Add(&a, &Listener::OnOther);
    e.Add(&b, &Listener::OnValue);
    // Takes away one of a's two handlers; matching by object alone would lose "aother1" as well.
    e.Remove(&a, &Listener::OnValue);
    e.Remove(&b, &Listener::OnOther);  // never added: no effect
    e.Invoke(1);
    EXPECT_THAT(out, ElementsAre("aother1", "b1"));
}

TEST_F(EventTest, ChangesDuringAnInvocationApplyToTheNextOne) {
    Event<> e;
    std::vector<std::string> out;
    // Declared before the first handler because that handler captures it by reference; the real
    // token is filled in below, before the first Invoke.
    Event<>::Token second = 0;
    e.Add([&] {
        out.push_back("first");
        e.Remove(second);
        e.Add([&] { out.push_back("late"); });
    });
    second = e.Add([&] { out.push_back("second"); });
    e.Invoke();
    EXPECT_THAT(out, ElementsAre("first", "second"));
    out.clear();
    e.Invoke();
    // "second" is gone; each run of "first" adds one more "late".
    EXPECT_THAT(out, ElementsAre("first", "late"));
}

TEST_F(EventTest, HandlerOfAFreedComponentIsSkipped) {
    struct Sub : Component {
        int* hits = nullptr;
        void OnHit() { ++*hits; }
    };
    Event<> e;
    int hits = 0;
    SceneObject& o = engine().CreateObject("sub");
    auto& s = o.AddComponent<Sub>();
    s.hits = &hits;
    e.Add(&s, &Sub::OnHit);
    e.Invoke();
    Destroy(o);
    Run(1);
    e.Invoke();
    EXPECT_EQ(hits, 1);
}

// Destroyed earlier in the same frame: not yet freed, but it must not hear the event, and the
// channel lets go of it.
TEST_F(EventTest, HandlersOfObjectsAndComponentsBeingDestroyedAreSkippedAndDropped) {
    struct Sub : Component {
        std::vector<std::string>* out = nullptr;
        void OnHit() { out->push_back(name()); }
    };
    std::vector<std::string> out;
    Event<> e;
    auto make = [&](const char* name) -> Sub& {
        auto& s = engine().CreateObject(name).AddComponent<Sub>();
        s.out = &out;
        e.Add(&s, &Sub::OnHit);
        return s;
    };
    Sub& goneComponent = make("goneComponent");
    Sub& goneObject = make("goneObject");
    make("stays");
    SceneObject& parent = engine().CreateObject("parent");
    Sub& underGone = make("underGone");
    underGone.transform().SetParent(&parent.transform());
    SceneObject& lambdaOwner = engine().CreateObject("lambdaOwner");
    e.Add(lambdaOwner, [&] { out.push_back("lambda"); });
    e.Add([&] { out.push_back("free"); });
    // Four from make, one lambda owned by an object and one with no owner.
    ASSERT_EQ(e.size(), 6u);

    Destroy(goneComponent);
    Destroy(goneObject.sceneObject());
    Destroy(parent);
    Destroy(lambdaOwner);
    e.Invoke();
    EXPECT_THAT(out, ElementsAre("stays", "free"));
    EXPECT_EQ(e.size(), 2u);
}

TEST_F(EventTest, ADeadHandlerIsDroppedWhenTheChannelChangesEvenIfNeverInvoked) {
    struct Sub : Component {
        void OnHit() {}
    };
    Event<> e;
    for (int i = 0; i < 10; ++i) {
        auto& s = engine().CreateObject("sub").AddComponent<Sub>();
        e.Add(&s, &Sub::OnHit);
        Destroy(s.sceneObject());
        Run(1);
    }
    // Each Add can clear out the handlers that died before it, but nothing changes the channel
    // after the tenth dies, so that one may remain.
    EXPECT_LE(e.size(), 1u);
}

}  // namespace
