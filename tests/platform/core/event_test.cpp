#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include "platform/event/Event.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

class EventTest : public EngineTest {};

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
    e.Remove(&a, &Listener::OnValue);
    e.Remove(&b, &Listener::OnOther);  // never added: no effect
    e.Invoke(1);
    EXPECT_THAT(out, ElementsAre("aother1", "b1"));
}

TEST_F(EventTest, ChangesDuringAnInvocationApplyToTheNextOne) {
    Event<> e;
    std::vector<std::string> out;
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

}  // namespace
