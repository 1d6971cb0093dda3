/*
 * Checks 2D point queries: whether a box or polygon collider contains a world point, which
 * colliders a query returns, and in what order. The fixture builds objects in a live engine, and
 * the tests place a shape, ask the collider or Physics2D about a point, and compare with geometry
 * worked out by hand. Hits come topmost first by layer, then order, then later creation, and
 * colliders that are disabled, inactive or destroyed are left out. The last tests build colliders
 * from scene data and turn a collider's centre into a screen position.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "platform/Platform.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "platform/services/PressPoint.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class QueryTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
    }
    // Creates an object with one box collider. The angle is in degrees about z, and the size is in
    // local units, so scale and rotation act on top of it. The returned reference belongs to the
    // component and is of no use once its object is destroyed.
    BoxCollider2D& Box(const std::string& name, Vector3 pos, Vector2 size = {1, 1}, float angle = 0,
                       Vector3 scale = {1, 1, 1}) {
        SceneObject& o = engine().CreateObject(name);
        o.transform().SetPosition(pos);
        o.transform().SetEulerAngles({0, 0, angle});
        o.transform().SetLocalScale(scale);
        BoxCollider2D& b = o.AddComponent<BoxCollider2D>();
        b.size = size;
        return b;
    }
    // Keeps the order of the hits, because the tests compare it element by element and the order
    // is part of what they check.
    static std::vector<std::string> Names(const std::vector<Collider2D*>& hits) {
        std::vector<std::string> out;
        for (Collider2D* c : hits) out.push_back(c->sceneObject().name);
        return out;
    }
};

// A box of size 2x1 (or a parent chain) and points that tell its rotation, scale and offset apart.
struct BoxCase {
    const char* what;
    Vector2 size, offset;
    float angle;
    Vector3 scale;
    // Relative to the object's position; the test adds that position to get the world point.
    Vector2 point;
    bool inside;
};

// Points lie close to an edge so that a wrong transform changes the answer. Turned by 45 degrees,
// a unit box reaches 0.707 along x, so 0.69 is inside, while (0.45, 0.45) lies 0.636 out along a
// direction where the box ends at 0.5. Scaling x by 3 takes the half width from 1 to 3, which
// covers 2.9. An offset of (2, 0) turned by 90 degrees puts the centre at (0, 2), and under scale
// 2 it becomes (4, 0).
const BoxCase kBoxCases[] = {
    {"plain, inside near the corner", {2, 1}, {}, 0, {1, 1, 1}, {0.95f, 0.45f}, true},
    {"plain, just outside the long side", {2, 1}, {}, 0, {1, 1, 1}, {0.5f, 0.55f}, false},
    {"rotated 90: inside the unrotated box only", {2, 1}, {}, 90, {1, 1, 1}, {0.9f, 0.1f}, false},
    {"rotated 90: outside the unrotated box only", {2, 1}, {}, 90, {1, 1, 1}, {0.1f, 0.9f}, true},
    {"rotated 45: corner of the unrotated box is outside", {1, 1}, {}, 45, {1, 1, 1}, {0.45f, 0.45f}, false},
    {"rotated 45: tip along x is inside", {1, 1}, {}, 45, {1, 1, 1}, {0.69f, 0}, true},
    {"scaled x3: beyond the unscaled box", {2, 1}, {}, 0, {3, 1, 1}, {2.9f, 0.4f}, true},
    {"scaled x3, y0.5: above the squashed box", {2, 1}, {}, 0, {3, 0.5f, 1}, {0, 0.3f}, false},
    {"negative scale mirrors, still a box", {2, 1}, {}, 0, {-1, 1, 1}, {-0.9f, 0}, true},
    {"offset moves the box", {1, 1}, {2, 0}, 0, {1, 1, 1}, {2.4f, 0}, true},
    {"offset: the origin is no longer inside", {1, 1}, {2, 0}, 0, {1, 1, 1}, {0, 0}, false},
    {"offset turns with the object", {1, 1}, {2, 0}, 90, {1, 1, 1}, {0, 2.4f}, true},
    {"offset is scaled with the object", {1, 1}, {2, 0}, 0, {2, 2, 1}, {4, 0}, true},
    {"zero scale contains nothing", {1, 1}, {}, 0, {0, 0, 1}, {0, 0}, false},
};

TEST_F(QueryTest, BoxPointTestFollowsPositionRotationScaleAndOffset) {
    for (const BoxCase& c : kBoxCases) {
        // The object stands away from the origin so that a test which ignored its position would
        // fail.
        BoxCollider2D& b = Box("Box", {10, -5, 0}, c.size, c.angle, c.scale);
        b.offset = c.offset;
        const Vector2 world = c.point + Vector2{10, -5};
        EXPECT_EQ(b.OverlapPoint(world), c.inside) << c.what;
        // The collider's own answer and the scene query must agree. With one box in the scene, the
        // query returns either that box or nothing.
        EXPECT_EQ(Physics2D::OverlapPoint(world) == &b, c.inside) << c.what << " (query)";
        // The next box goes to the same place, so this one has to leave first or it could answer
        // the query in its stead. The frame lets the destruction finish.
        Destroy(b.sceneObject());
        Run(1);
    }
}

TEST_F(QueryTest, PointTestGoesThroughTheWholeParentChain) {
    SceneObject& parent = engine().CreateObject("Parent");
    parent.transform().SetPosition({5, 0, 0});
    parent.transform().SetEulerAngles({0, 0, 90});
    parent.transform().SetLocalScale({2, 2, 1});
    SceneObject& child = engine().CreateObject("Child", &parent.transform());
    // The parent's transform applies scale, then rotation, then position: (1, 0) becomes (2, 0),
    // then (0, 2), then (5, 2).
    child.transform().SetLocalPosition({1, 0, 0});  // world (5, 2)
    BoxCollider2D& b = child.AddComponent<BoxCollider2D>();
    b.size = {2, 0.5f};  // local long side along x -> world along y, 4 long, 1 wide

    // In the world the box covers x from 4.5 to 5.5 and y from 0 to 4. The point at x 5.45 also
    // needs the parent's scale, since the unscaled half thickness is only 0.25.
    EXPECT_TRUE(b.OverlapPoint({5, 3.9f}));
    EXPECT_FALSE(b.OverlapPoint({6.9f, 2})) << "the long side turned with the parent";
    EXPECT_TRUE(b.OverlapPoint({5.45f, 2}));
    const Bounds bounds = b.bounds();
    EXPECT_NEAR(bounds.center.x, 5, 1e-4f);
    EXPECT_NEAR(bounds.center.y, 2, 1e-4f);
    EXPECT_NEAR(bounds.extents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(bounds.extents.y, 2, 1e-4f);

    // Only the parent moves here, and the collider is not told. Its shape has to follow the
    // current transforms, not a position remembered from the earlier queries.
    parent.transform().SetPosition({0, 0, 0});
    EXPECT_TRUE(b.OverlapPoint({0, 2})) << "moving the parent moves the shape";
    EXPECT_FALSE(b.OverlapPoint({5, 2}));
}

TEST_F(QueryTest, RotatedBoxBoundsEncloseTheTurnedCorners) {
    BoxCollider2D& b = Box("B", {1, 2, 3}, {1, 1}, 45);
    const Bounds bounds = b.bounds();
    // The corners of a unit box lie √2/2, about 0.707, from its centre, and at 45 degrees they
    // point along the axes, so the bounds grow from 0.5 to that.
    EXPECT_NEAR(bounds.extents.x, std::sqrt(2.0f) / 2, 1e-4f);
    EXPECT_NEAR(bounds.extents.y, std::sqrt(2.0f) / 2, 1e-4f);
    EXPECT_NEAR(bounds.center.x, 1, 1e-4f);
    EXPECT_NEAR(bounds.center.z, 3, 1e-4f);
}

// A "U": the notch (x in 1..2, y in 1..3) is outside.
const std::vector<Vector2> kU = {{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}};

// The points of the shape are the same for every case; only the transform and the offset differ.
// Unlike in the box cases, the object stays at the origin, so the point needs no shift.
struct PolyCase {
    const char* what;
    float angle;
    Vector3 scale;
    Vector2 offset;
    Vector2 point;  // world
    bool inside;
};

// The expected answers follow the notch as it moves. A half turn sends (1.5, 2) to (-1.5, -2).
// Doubling x stretches the notch to 2..4 and the right arm to 4..6, so 3.5 is out and 5 is in. An
// offset of 1 moves the notch to 2..3 and the left arm to 1..2.
const PolyCase kPolyCases[] = {
    {"in the notch", 0, {1, 1, 1}, {}, {1.5f, 2}, false},
    {"in the left arm", 0, {1, 1, 1}, {}, {0.5f, 2.5f}, true},
    {"in the right arm", 0, {1, 1, 1}, {}, {2.5f, 2.9f}, true},
    {"in the base under the notch", 0, {1, 1, 1}, {}, {1.5f, 0.5f}, true},
    {"outside altogether", 0, {1, 1, 1}, {}, {3.5f, 1}, false},
    {"rotated 180: the notch now opens down", 180, {1, 1, 1}, {}, {-1.5f, -2}, false},
    {"rotated 180: the base is above", 180, {1, 1, 1}, {}, {-1.5f, -0.5f}, true},
    {"scaled x2: the notch is wider", 0, {2, 1, 1}, {}, {3.5f, 2}, false},
    {"scaled x2: the right arm moved out", 0, {2, 1, 1}, {}, {5, 2}, true},
    {"offset shifts the notch", 0, {1, 1, 1}, {1, 0}, {2.5f, 2}, false},
    {"offset: the old notch is the left arm now", 0, {1, 1, 1}, {1, 0}, {1.5f, 2}, true},
};

// The notch lies within both the bounds and the convex hull of the shape, so a test against either
// of those would wrongly report a hit there.
TEST_F(QueryTest, ConcavePolygonLeavesItsNotchOut) {
    for (const PolyCase& c : kPolyCases) {
        SceneObject& o = engine().CreateObject("U");
        o.transform().SetEulerAngles({0, 0, c.angle});
        o.transform().SetLocalScale(c.scale);
        auto& p = o.AddComponent<PolygonCollider2D>();
        p.points = kU;
        p.offset = c.offset;
        EXPECT_EQ(p.OverlapPoint(c.point), c.inside) << c.what;
        EXPECT_EQ(Physics2D::OverlapPointAll(c.point).size(), c.inside ? 1u : 0u) << c.what;
        Destroy(o);
        Run(1);
    }
}

TEST_F(QueryTest, PolygonWithTooFewPointsContainsNothing) {
    auto& p = engine().CreateObject("Line").AddComponent<PolygonCollider2D>();
    EXPECT_FALSE(p.OverlapPoint({0, 0}));
    // Two points make a line that passes exactly through the tested origin, and it still has no
    // inside. Before this the polygon had not been given any points.
    p.points = {{-1, -1}, {1, 1}};
    EXPECT_FALSE(p.OverlapPoint({0, 0}));
    EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), IsEmpty());
}

TEST_F(QueryTest, HitsComeTopmostFirstByLayerThenOrderThenLaterCreated) {
    // name -> (layer, order); "Bare" has no draw order (counts as 0, 0).
    const std::map<std::string, DrawOrder> orders = {
        {"Back", {0, -5}}, {"Default0a", {0, 0}}, {"Default0b", {0, 0}}, {"Front", {0, 7}},
        {"UiLow", {1, -100}}, {"UiHigh", {1, 2}},
    };
    // The lambda holds its own copy of the map, so the provider does not depend on the local
    // variable's lifetime. Returning nullopt says that the object has no draw order.
    Physics2D::SetDrawOrderProvider([orders](const SceneObject& o) -> std::optional<DrawOrder> {
        auto it = orders.find(o.name);
        if (it == orders.end()) return std::nullopt;
        return it->second;
    });
    // The creation order is mixed so that it cannot produce the expected list alone. It settles
    // only the tie at layer 0, order 0: Default0b was made after Bare, and Bare after Default0a.
    // UiLow beats Front despite its order of -100, because the layer is compared first.
    for (const char* name : {"UiHigh", "Default0a", "Back", "Bare", "Front", "UiLow", "Default0b"})
        Box(name, {0, 0, 0}, {2, 2});
    Box("Elsewhere", {5, 5, 0});

    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0.5f, 0.5f})),
                ElementsAre("UiHigh", "UiLow", "Front", "Default0b", "Bare", "Default0a", "Back"));
    ASSERT_NE(Physics2D::OverlapPoint({0.5f, 0.5f}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0.5f, 0.5f})->sceneObject().name, "UiHigh");
}

// First is centred on the tested point yet comes last, so distance from a box's centre plays no
// part in the order.
TEST_F(QueryTest, WithoutDrawOrderTheLaterCreatedComesFirst) {
    Box("First", {0, 0, 0});
    Box("Second", {0.2f, 0, 0});
    Box("Third", {-0.2f, 0, 0});
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0, 0})), ElementsAre("Third", "Second", "First"));
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0})->sceneObject().name, "Third");
}

TEST_F(QueryTest, DisabledCollidersInactiveAndDestroyedObjectsAreSkipped) {
    BoxCollider2D& disabled = Box("Disabled", {0, 0, 0});
    BoxCollider2D& hidden = Box("Hidden", {0, 0, 0});
    BoxCollider2D& doomed = Box("Doomed", {0, 0, 0});
    SceneObject& parent = engine().CreateObject("Parent");
    // The child is active in itself and is left out only because its parent is switched off.
    SceneObject& child = engine().CreateObject("InactiveParent", &parent.transform());
    child.AddComponent<BoxCollider2D>();
    Box("Live", {0, 0, 0});

    disabled.SetEnabled(false);
    hidden.sceneObject().SetActive(false);
    parent.SetActive(false);
    Destroy(doomed.sceneObject());
    // Queried before a frame has run, so the doomed object must be skipped as soon as Destroy is
    // called, not when it is finally removed.
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0, 0})), ElementsAre("Live")) << "in the same frame";
    Run(1);
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0, 0})), ElementsAre("Live"));

    disabled.SetEnabled(true);
    parent.SetActive(true);
    // Switching a collider back on does not make it newer: Disabled was created first and still
    // comes last.
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0, 0})), ElementsAre("Live", "InactiveParent", "Disabled"));
    // The list holds only colliders that can be hit. Hidden is still inactive and Doomed is gone,
    // which leaves three.
    EXPECT_EQ(Physics2D::colliders().size(), 3u);
}

TEST_F(QueryTest, CollidersComeFromSceneDataWithTheirFields) {
    const Json entries = Json::parse(R"([
        {"name": "Slot", "position": [1, 1, 0], "components": [
            {"type": "BoxCollider2D", "size": [4, 2], "offset": [1, 0], "isTrigger": true}]},
        {"name": "Notch", "components": [
            {"type": "PolygonCollider2D", "points": [[0,0],[3,0],[3,3],[2,3],[2,1],[1,1],[1,3],[0,3]]},
            {"type": "Rigidbody2D", "isKinematic": true}]},
        {"name": "Off", "components": [{"type": "BoxCollider2D", "enabled": false}]}
    ])");
    BuildObjects(entries, "test", nullptr, nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    SceneObject* slot = engine().FindObject("Slot");
    ASSERT_NE(slot, nullptr);
    auto* box = slot->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->size, (Vector2{4, 2}));
    EXPECT_TRUE(box->isTrigger);
    // Position (1, 1) plus offset (1, 0) centres the box at (2, 1), covering x 0..4 and y 0..2.
    // Without the offset it would cover -1..3, and both this check and the next would fail.
    EXPECT_TRUE(box->OverlapPoint({3.9f, 1.9f}));
    EXPECT_FALSE(box->OverlapPoint({-0.1f, 1}));
    auto* poly = engine().FindObject("Notch")->GetComponent<PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->hasRigidbody());
    EXPECT_FALSE(poly->OverlapPoint({1.5f, 2}));
    // The point lies in the base of the U and in the slot, and Notch comes first as the later
    // created. Off has no position given and would cover this point too if it were enabled.
    EXPECT_THAT(Names(Physics2D::OverlapPointAll({0.4f, 0.4f})), ElementsAre("Notch", "Slot")) << "Off is disabled";
}

TEST_F(QueryTest, ScriptedPressAimsAtTheCentreOfTheColliderBounds) {
    SceneObject& camObj = engine().CreateObject("Main Camera");
    camObj.transform().SetPosition({0, 0, -10});
    // The orthographic size is half the visible height, so 720 pixels show 7.2 units, or 100
    // pixels per unit, with the camera's own position at the screen centre (640, 360).
    camObj.AddComponent<Camera>().orthographicSize = 3.6f;  // 100 px per unit on 1280x720
    BoxCollider2D& b = Box("Dress_1", {1, 0, 0}, {2, 2});
    b.offset = {0, 1};  // centre at world (1, 1)

    auto p = PressPoint::ScreenPointOf(b.sceneObject());
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 640 + 100, 1e-2f);
    // Screen y grows upwards here: the centre one unit above the camera lands 100 pixels above the
    // middle.
    EXPECT_NEAR(p->y, 360 + 100, 1e-2f);

    b.SetEnabled(false);  // no collider to aim at: the object's position as the camera shows it
    p = PressPoint::ScreenPointOf(b.sceneObject());
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->x, 640 + 100, 1e-2f);
    EXPECT_NEAR(p->y, 360, 1e-2f);
}

}  // namespace
