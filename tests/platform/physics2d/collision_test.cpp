/*
 * Steps small scenes frame by frame and checks which contact hooks fire, in what order and how
 * often. Body builds a box with a Listener, Run advances the engine, and the listeners append text
 * lines to one shared log that the tests compare and then clear. Since the log only grows until it
 * is cleared, a test that skips the clear also sees the lines of its earlier steps. The last test
 * replaces hand-written expectations with a brute-force overlap check over a random scene.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <set>

#include "platform/Platform.h"
#include "platform/physics2d/Physics2D.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

namespace {

// Writes "Self>Begin>Other" / "Self>End>Other" into the shared hook log.
class Listener : public Component {
public:
    // Optional reaction that runs inside the hook, after the line is logged, so lines caused by
    // the reaction come after the begin that triggered it.
    std::function<void(Collider2D&)> onBegin;
    void OnCollisionBegin(Collider2D& other) override {
        HookLog::Lines().push_back(sceneObject().name + ">Begin>" + other.sceneObject().name);
        if (onBegin) onBegin(other);
    }
    void OnCollisionEnd(Collider2D& other) override {
        HookLog::Lines().push_back(sceneObject().name + ">End>" + other.sceneObject().name);
    }
};

class CollisionTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
    }
    // The order of Body calls matters to the callers: the object whose collider was made first is
    // told first, so A before B gives "A>Begin>B" before "B>Begin>A". The name goes into the log
    // lines, and rigid decides whether this side can bring about contacts with bodiless colliders.
    SceneObject& Body(const std::string& name, Vector2 pos, bool rigid, Vector2 size = {1, 1}, float angle = 0) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition({pos.x, pos.y, 0});
        o.transform().SetEulerAngles({0, 0, angle});
        o.AddComponent<BoxCollider2D>().size = size;
        if (rigid) o.AddComponent<Rigidbody2D>();
        o.AddComponent<Listener>();
        return o;
    }
    // Returns the shared log by reference, so clearing it here also empties what the listeners
    // append to.
    static std::vector<std::string>& Events() { return HookLog::Lines(); }
};

TEST_F(CollisionTest, OverlapForSeveralFramesBeginsOnceAndSeparatingEndsOnce) {
    SceneObject& a = Body("A", {0, 0}, true);
    SceneObject& b = Body("B", {0.5f, 0}, false);
    Run(5);
    EXPECT_THAT(Events(), ElementsAre("A>Begin>B", "B>Begin>A"));
    // Dropping the begins lets the next check prove that five frames apart add just one end per
    // side.
    Events().clear();
    b.transform().SetPosition({3, 0, 0});
    Run(5);
    EXPECT_THAT(Events(), ElementsAre("A>End>B", "B>End>A"));
    Events().clear();
    // A reaches 0.5 on both axes and B now starts at 0.4, which leaves a shared square of 0.1 by
    // 0.1.
    b.transform().SetPosition({0.9f, 0.9f, 0});  // corners overlap: touching again
    Run(2);
    EXPECT_THAT(Events(), ElementsAre("A>Begin>B", "B>Begin>A"));
    (void)a;
}

TEST_F(CollisionTest, WithoutARigidBodyOnEitherSideNothingIsReported) {
    Body("A", {0, 0}, false);
    Body("B", {0.5f, 0}, false);
    Run(3);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(CollisionTest, TwoCollidersOfOneObjectNeverCollide) {
    SceneObject& a = Body("A", {0, 0}, true);
    // The second box covers the first completely and the object has a rigid body, so only the
    // shared owner keeps this pair silent.
    a.AddComponent<BoxCollider2D>().size = {3, 3};
    Run(2);
    EXPECT_THAT(Events(), IsEmpty());
}

TEST_F(CollisionTest, RotatedBoxesWhoseBoundsOverlapButShapesDoNotStayApart) {
    // Two diamonds side by side: their bounding squares overlap, the shapes do not.
    Body("A", {0, 0}, true, {1, 1}, 45);
    // Each unit square turned by 45 degrees reaches 0.707 from its centre along x and y. The
    // offsets 1.3 and 0.6 are both below 1.414, so the bounds overlap, but a diamond pair touches
    // only while their sum is at most 1.414, and here it is 1.9.
    SceneObject& b = Body("B", {1.3f, 0.6f}, false, {1, 1}, 45);
    Run(2);
    EXPECT_THAT(Events(), IsEmpty()) << "bounds alone are not a collision";
    b.transform().SetPosition({1.3f, 0, 0});  // tip to tip along x: 0.707 + 0.707 > 1.3
    Run(1);
    EXPECT_THAT(Events(), ElementsAre("A>Begin>B", "B>Begin>A"));
}

TEST_F(CollisionTest, ConcavePolygonOnlyCollidesWhereItHasArea) {
    SceneObject& u = engine().CreateObject("U");
    // The outline is a U whose notch spans x 1 to 2 and y 1 to 3. A test against its bounds or its
    // convex hull would wrongly count the notch as solid.
    u.AddComponent<PolygonCollider2D>().points = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};
    u.AddComponent<Listener>();
    // Covers x 1.2 to 1.8 and y 1.9 to 2.5, clear of both arms and of the base below y 1.
    SceneObject& box = Body("Box", {1.5f, 2.2f}, true, {0.6f, 0.6f});
    // The object of the earlier-made collider (U) hears first, whichever side has the body.
    Run(2);
    EXPECT_THAT(Events(), IsEmpty()) << "the box sits in the notch";
    // The lower edge is now at 1.1 - 0.3 = 0.8, which is 0.2 inside the base.
    box.transform().SetPosition({1.5f, 1.1f, 0});  // dips into the base
    Run(1);
    EXPECT_THAT(Events(), ElementsAre("U>Begin>Box", "Box>Begin>U"));
    Events().clear();
    box.transform().SetPosition({1.5f, 5, 0});
    Run(1);
    EXPECT_THAT(Events(), ElementsAre("U>End>Box", "Box>End>U"));
    Events().clear();
    box.transform().SetPosition({1.5f, 1.5f, 0});
    box.transform().SetLocalScale({0.1f, 0.1f, 1});  // small enough to fit the notch
    Run(1);
    EXPECT_THAT(Events(), IsEmpty());
    // 0.6 * 8 = 4.8, so the box spans -0.9 to 3.9 on both axes around the U's 0 to 3. A check for
    // crossing edges alone would miss this contact.
    box.transform().SetLocalScale({8, 8, 1});  // covers the whole U: no edges cross, the U lies inside
    Run(1);
    EXPECT_THAT(Events(), ElementsAre("U>Begin>Box", "Box>Begin>U"));
}

// One way for a running contact to end. act receives the pair while it is touching, and expected
// lists the log lines in their exact order.
struct EndCase {
    const char* what;
    std::function<void(SceneObject& a, SceneObject& b)> act;
    std::vector<std::string> expected;  // in the frame of the change and the next
};

TEST_F(CollisionTest, ContactsEndOnceWhenAColliderOrItsObjectGoesAway) {
    const EndCase cases[] = {
        {"collider disabled: both sides hear it", [](SceneObject&, SceneObject& b) {
             b.GetComponent<BoxCollider2D>()->SetEnabled(false);
         }, {"A>End>B", "B>End>A"}},
        {"object deactivated: only the other side takes hooks", [](SceneObject&, SceneObject& b) {
             b.SetActive(false);
         }, {"A>End>B"}},
        {"object destroyed: the other side hears it", [](SceneObject&, SceneObject& b) { Destroy(b); },
         {"A>End>B"}},
        {"collider destroyed: both sides", [](SceneObject&, SceneObject& b) {
             Destroy(b.GetComponent<BoxCollider2D>());
         }, {"A>End>B", "B>End>A"}},
        {"rigid body removed: ends at the next step", [](SceneObject& a, SceneObject&) {
             // The shapes still overlap afterwards; the contact ends because neither side has a
             // body any more.
             Destroy(a.GetComponent<Rigidbody2D>());
         }, {"A>End>B", "B>End>A"}},
        {"listener disabled: it hears nothing, the other does", [](SceneObject& a, SceneObject& b) {
             a.GetComponent<Listener>()->SetEnabled(false);
             b.transform().SetPosition({9, 9, 0});
         }, {"B>End>A"}},
    };
    for (const EndCase& c : cases) {
        // Held through Ref because one case destroys B itself, yet the clean-up below still goes
        // through both handles.
        Ref<SceneObject> a = Body("A", {0, 0}, true);
        Ref<SceneObject> b = Body("B", {0.5f, 0}, false);
        Run(2);
        ASSERT_THAT(Events(), ElementsAre("A>Begin>B", "B>Begin>A")) << c.what;
        Events().clear();
        c.act(*a, *b);
        // Runs longer than the change needs, so an end reported a second time would show up as an
        // extra line.
        Run(3);
        EXPECT_EQ(Events(), c.expected) << c.what;
        Destroy(a.Get());
        Destroy(b.Get());
        // All cases share one engine. This frame carries out the destruction, and the clear after
        // it drops any ends it logs, so the next case starts with an empty log and no leftover
        // boxes.
        Run(1);
        Events().clear();
    }
}

TEST_F(CollisionTest, ReenablingAColliderBeginsAgain) {
    Body("A", {0, 0}, true);
    SceneObject& b = Body("B", {0.5f, 0}, false);
    Run(1);
    auto* box = b.GetComponent<BoxCollider2D>();
    // Both switches happen between two frames, yet the contact must start anew. The log is cleared
    // before the next step and only begins are expected after it, so no end may arrive late.
    box->SetEnabled(false);
    box->SetEnabled(true);
    Events().clear();
    Run(2);
    EXPECT_THAT(Events(), ElementsAre("A>Begin>B", "B>Begin>A"));
}

TEST_F(CollisionTest, AHandlerThatDisablesTheOtherColliderEndsTheContactBeforeTheOtherSideBegins) {
    SceneObject& a = Body("A", {0, 0}, true);
    Body("B", {0.5f, 0}, false);
    // A's collider was made first, so this runs before B is told. Disabling B's collider at that
    // point must cancel B's pending begin.
    a.GetComponent<Listener>()->onBegin = [](Collider2D& other) { other.SetEnabled(false); };
    Run(2);
    // B never heard of the contact, so it gets no end either.
    EXPECT_THAT(Events(), ElementsAre("A>Begin>B", "A>End>B"));
}

// Box i covers 2i - 0.6 to 2i + 0.6, leaving gaps of 0.8. R1 covers 0.5 to 1.5 and so overlaps S0
// and S1 by 0.1 each; R7 at 13 does the same with S6 and S7. The order between pairs is left open.
TEST_F(CollisionTest, ManyBodiesPairOnlyWithWhatTheyTouch) {
    // A row of static boxes 2 apart; bodies dropped between pairs touch exactly two each.
    for (int i = 0; i < 20; ++i) Body("S" + std::to_string(i), {2.0f * i, 0}, false, {1.2f, 1});
    Body("R1", {1, 0}, true, {1, 1});
    Body("R7", {13, 0}, true, {1, 1});
    Run(1);
    EXPECT_THAT(Events(), UnorderedElementsAre("R1>Begin>S0", "S0>Begin>R1", "R1>Begin>S1", "S1>Begin>R1",
                                               "R7>Begin>S6", "S6>Begin>R7", "R7>Begin>S7", "S7>Begin>R7"));
}

// Oracle for two boxes, independent of the sweep and the separating-axis test: they overlap when
// a corner of one lies in the other or two edges cross.
bool ProperCross(Vector2 p1, Vector2 p2, Vector2 q1, Vector2 q2) {
    // Twice the signed area of the triangle o, a, b: positive when b lies left of the line from o
    // to a. For (0,0), (1,0), (0,1) it gives 1.
    auto side = [](Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    // A negative product means the two ends lie on opposite sides, and both segments must split
    // each other. Touching ends and collinear segments give 0 and do not count.
    return side(q1, q2, p1) * side(q1, q2, p2) < 0 && side(p1, p2, q1) * side(p1, p2, q2) < 0;
}

// The corner tests catch a box lying wholly inside the other, where no edges cross. The edge test
// catches a plus shape, such as 3x1 over 1x3 on one centre, where no corner is inside. The modulo
// closes each outline from its last point to its first.
bool BruteOverlap(const Collider2D& a, const Collider2D& b) {
    std::vector<Vector2> pa, pb;
    a.AppendWorldOutline(pa);
    b.AppendWorldOutline(pb);
    for (Vector2 p : pa)
        if (b.OverlapPoint(p)) return true;
    for (Vector2 p : pb)
        if (a.OverlapPoint(p)) return true;
    for (std::size_t i = 0; i < pa.size(); ++i)
        for (std::size_t k = 0; k < pb.size(); ++k)
            if (ProperCross(pa[i], pa[(i + 1) % pa.size()], pb[k], pb[(k + 1) % pb.size()])) return true;
    return false;
}

TEST_F(CollisionTest, RandomSceneBeginsExactlyThePairsABruteForceCheckFinds) {
    // A fixed seed repeats the same scene on each run with a given standard library. The braced
    // lists below evaluate left to right, so the order of the draws is fixed too.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> x(0, 12), y(0, 8), side(0.3f, 1.6f), angle(0, 360), unit(0, 1);
    std::vector<SceneObject*> objects;
    for (int i = 0; i < 150; ++i) {
        SceneObject& o = engine().CreateObject("O" + std::to_string(i));
        o.transform().SetPosition({x(rng), y(rng), 0});
        o.transform().SetEulerAngles({0, 0, angle(rng)});
        o.transform().SetLocalScale({0.5f + unit(rng), 0.5f + unit(rng), 1});
        o.AddComponent<BoxCollider2D>().size = {side(rng), side(rng)};
        // Gives 30 of the 150 objects a body; pairs among the other 120 must stay silent even when
        // they overlap.
        if (i % 5 == 0) o.AddComponent<Rigidbody2D>();
        o.AddComponent<Listener>();
        objects.push_back(&o);
    }
    // The contact set as the listeners see it, kept up to date from their begins and ends.
    std::set<std::string> live;
    // Turns log lines into set changes. "O5>Begin>O7" has its marker at index 2, seven characters
    // long, which leaves the key "O5>O7"; an end marker is five long and removes the same key.
    // Unique object names keep the keys apart.
    auto absorb = [&] {
        for (const std::string& e : Events()) {
            const auto at = e.find(">Begin>") != std::string::npos ? e.find(">Begin>") : e.find(">End>");
            const bool begin = e.compare(at, 7, ">Begin>") == 0;
            const std::string key = e.substr(0, at) + ">" + e.substr(at + (begin ? 7 : 5));
            if (begin) EXPECT_TRUE(live.insert(key).second) << "second begin " << e;
            else EXPECT_EQ(live.erase(key), 1u) << "end without begin " << e;
        }
        Events().clear();
    };
    // live is kept between rounds because a lasting contact logs nothing new. A missed end or
    // begin therefore shows up as a difference from the freshly computed set.
    for (int round = 0; round < 4; ++round) {
        Run(1);
        absorb();
        std::set<std::string> expected;
        // Visits both (i, k) and (k, i), since each side of a contact logs its own line. More than
        // 40 entries thus means more than 20 touching pairs.
        for (std::size_t i = 0; i < objects.size(); ++i)
            for (std::size_t k = 0; k < objects.size(); ++k) {
                if (i == k) continue;
                const bool body = objects[i]->GetComponent<Rigidbody2D>() || objects[k]->GetComponent<Rigidbody2D>();
                if (body && BruteOverlap(*objects[i]->GetComponent<BoxCollider2D>(), *objects[k]->GetComponent<BoxCollider2D>()))
                    expected.insert(objects[i]->name + ">" + objects[k]->name);
            }
        EXPECT_EQ(live, expected) << "round " << round;
        EXPECT_GT(expected.size(), 40u) << "the scene should be crowded enough to test anything";
        for (SceneObject* o : objects) {  // shift everything a little for the next round
            const Vector3 p = o->transform().position();
            // Moves by at most half a unit per axis, so that some contacts can last while others
            // end or begin.
            o->transform().SetPosition({p.x + unit(rng) - 0.5f, p.y + unit(rng) - 0.5f, 0});
        }
    }
}

}  // namespace
