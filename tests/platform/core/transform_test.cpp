/*
 * Checks how transforms combine through the parent chain, how objects are moved between parents
 * and reordered, and how rotations convert to angles and back. World values are derived from local
 * ones, so the tests set one side and read the other, also after a change higher up. Root objects
 * take their order from the scene and children from their parent, and both follow the same index
 * rules.
 */
#include <gtest/gtest.h>

#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class TransformTest : public EngineTest {};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TransformTest, WorldPositionGoesThroughParentRotationAndScale) {
    Transform& p = engine().CreateObject("p").transform();
    Transform& c = engine().CreateObject("c", &p).transform();
    p.SetLocalPosition({10, 0, 0});
    p.SetLocalEulerAngles({0, 0, 90});
    p.SetLocalScale({2, 2, 1});
    c.SetLocalPosition({1, 0, 0});
    // The local (1, 0, 0) is scaled to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and then moved
    // by 10 along x. Another order of these steps gives another point.
    ExpectNear(c.position(), {10, 2, 0});
    ExpectNear(c.lossyScale(), {2, 2, 1});
    EXPECT_NEAR(c.eulerAngles().z, 90, 1e-3);
    // Setting a world position runs the same steps backwards: (10, 4) less (10, 0) is (0, 4),
    // turned back it is (4, 0), and halved it is (2, 0).
    c.SetPosition({10, 4, 0});
    ExpectNear(c.localPosition(), {2, 0, 0});
    // The cache notices a change further up.
    p.SetLocalPosition({0, 0, 0});
    ExpectNear(c.position(), {0, 4, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesWhenAsked) {
    Transform& a = engine().CreateObject("a").transform();
    Transform& b = engine().CreateObject("b").transform();
    Transform& c = engine().CreateObject("c").transform();
    a.SetLocalPosition({5, 5, 0});
    a.SetLocalScale({0.5f, 0.5f, 1});
    c.SetLocalPosition({1, 2, 0});
    // Keeping the world values means new local ones: under a parent at (5, 5) with scale 0.5, the
    // local position becomes (-8, -6) and the scale 2.
    c.SetParent(&a, true);
    ExpectNear(c.position(), {1, 2, 0});
    ExpectNear(c.lossyScale(), {1, 1, 1});
    c.SetParent(&b, false);
    // The new parent sits unscaled at the origin, so local and world positions must agree.
    ExpectNear(c.localPosition(), c.position());
    EXPECT_EQ(b.childCount(), 1);
    EXPECT_EQ(a.childCount(), 0);
    b.SetParent(&c);  // would make a cycle: refused
    EXPECT_EQ(b.parent(), nullptr);
}

TEST_F(TransformTest, ACycleIsRefusedWithAnErrorLineNamingBothObjects) {
    Transform& top = engine().CreateObject("Top").transform();
    Transform& mid = engine().CreateObject("Mid", &top).transform();
    Transform& low = engine().CreateObject("Low", &mid).transform();
    struct Case { Transform* moved; Transform* into; };
    // The targets are a grandchild, the object itself and a direct child, so the check has to walk
    // the whole chain upwards.
    const Case cases[] = {{&top, &low}, {&top, &top}, {&mid, &low}};
    for (const Case& c : cases) {
        // Cleared for each case, so that the single line found below belongs to this move.
        Log::ClearHistory();
        Transform* before = c.moved->parent();
        c.moved->SetParent(c.into);
        EXPECT_EQ(c.moved->parent(), before) << c.moved->sceneObject().name;
        ASSERT_EQ(Log::History().size(), 1u);
        EXPECT_EQ(Log::History()[0].level, LogLevel::Error);
        EXPECT_NE(Log::History()[0].text.find(c.into->sceneObject().Path()), std::string::npos);
        EXPECT_EQ(Log::History()[0].context, c.moved->sceneObject().Path());
    }
    EXPECT_EQ(low.parent(), &mid);
}

TEST_F(TransformTest, SiblingOrderCanBeChanged) {
    Transform& p = engine().CreateObject("p").transform();
    Transform& x = engine().CreateObject("x", &p).transform();
    Transform& y = engine().CreateObject("y", &p).transform();
    Transform& z = engine().CreateObject("z", &p).transform();
    // The order goes from x, y, z to z, x, y, and moving x to the end then makes it z, y, x.
    z.SetSiblingIndex(0);
    EXPECT_EQ(p.GetChild(0), &z);
    EXPECT_EQ(x.GetSiblingIndex(), 1);
    x.SetAsLastSibling();
    EXPECT_EQ(p.GetChild(2), &x);
    EXPECT_EQ(y.GetSiblingIndex(), 1);
}

TEST_F(TransformTest, RootsCanBeReorderedToo) {
    Transform& a = engine().CreateObject("a").transform();
    Transform& b = engine().CreateObject("b").transform();
    Transform& c = engine().CreateObject("c").transform();
    // Joins the root names in scene order, so one string compares the whole order.
    auto names = [&] {
        std::string out;
        for (SceneObject* o : engine().activeScene().roots()) out += o->name;
        return out;
    };
    c.SetSiblingIndex(0);
    EXPECT_EQ(names(), "cab");
    EXPECT_EQ(c.GetSiblingIndex(), 0);
    a.SetAsLastSibling();
    EXPECT_EQ(names(), "cba");
    b.SetSiblingIndex(-5);  // clamped
    EXPECT_EQ(names(), "bca");
    EXPECT_EQ(a.GetSiblingIndex(), 2);
}

TEST_F(TransformTest, VersionIsWideEnoughNeverToWrapInALongSession) {
    Transform& t = engine().CreateObject("t").transform();
    const auto v0 = t.version();
    EXPECT_EQ(sizeof(v0), 8u) << "a 32-bit counter wraps after 4 billion changes";
    t.SetLocalPosition({1, 0, 0});
    EXPECT_GT(t.version(), v0);
}

TEST(QuaternionTest, EulerRoundTripsAndRotatesVectors) {
    const struct { Vector3 deg; } cases[] = {{{0, 0, 0}}, {{0, 0, 45}}, {{0, 0, 270}}, {{30, 0, 0}}, {{10, 20, 30}}};
    // Several sets of angles can describe one rotation, so the test compares what the rotations do
    // to a vector and not the angles themselves.
    for (const auto& c : cases) {
        const Vector3 back = Quaternion::Euler(c.deg).EulerAngles();
        const Quaternion q1 = Quaternion::Euler(c.deg), q2 = Quaternion::Euler(back);
        const Vector3 v{1, 2, 3};
        ExpectNear(q1 * v, q2 * v, 1e-3f);
    }
    ExpectNear(Quaternion::Euler(0, 0, 90) * Vector3{1, 0, 0}, {0, 1, 0});
}

}  // namespace
