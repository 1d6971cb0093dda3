/*
 * Checks where renderers end up: their world bounds, the transforms and font sizes of their draw
 * commands, and the screen points that scripted presses aim at. Three coordinate systems meet
 * here: world units with y up, draw commands in pixels from the top left, and press points in
 * pixels from the bottom left. The camera shows 100 px per unit with the world origin in the
 * middle of an 800 x 600 screen. Tests that build frames in a loop destroy their object and call
 * Run() after each case, so that nothing is left over in the next list.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Animator.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/Material.h"
#include "platform/render/ProjectSettings.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/render/Sprite.h"
#include "platform/render/RenderFixture.h"
#include "platform/services/PressPoint.h"

namespace dressup::test {
namespace {

class RendererGeometry : public RenderTest {};

// One row of the bounds table: the sprite's pivot, transform and flip, then the expected world
// bounds. Extents are half sizes, so an unscaled 1 x 0.5 sprite has (0.5, 0.25).
struct BoundsCase {
    const char* name;
    Vector2 pivot;
    Vector3 position;
    float angle;     // degrees about z
    Vector3 scale;
    bool flipX;
    Vector2 centre, extents;
};

// The sprite is 100 x 50 px at 100 px/unit: 1 x 0.5 units.
TEST_F(RendererGeometry, BoundsFollowPivotRotationScaleAndFlip) {
    // For the turned corner pivot, the sprite spans x 0 to 1 and y 0 to 0.5 from its pivot. A
    // quarter turn sends (x, y) to (-y, x), so it then spans x -0.5 to 0 and y 0 to 1, with its
    // centre at (-0.25, 0.5). At 45 degrees both half sides add to each extent: (0.5 + 0.25) *
    // sqrt(0.5).
    const BoundsCase cases[] = {
        {"centred pivot", {0.5f, 0.5f}, {2, 1, 0}, 0, {1, 1, 1}, false, {2, 1}, {0.5f, 0.25f}},
        {"corner pivot", {0, 0}, {0, 0, 0}, 0, {1, 1, 1}, false, {0.5f, 0.25f}, {0.5f, 0.25f}},
        {"quarter turn", {0.5f, 0.5f}, {0, 0, 0}, 90, {1, 1, 1}, false, {0, 0}, {0.25f, 0.5f}},
        {"corner pivot turned", {0, 0}, {0, 0, 0}, 90, {1, 1, 1}, false, {-0.25f, 0.5f}, {0.25f, 0.5f}},
        {"scaled", {0.5f, 0.5f}, {0, 0, 0}, 0, {2, 3, 1}, false, {0, 0}, {1, 0.75f}},
        {"flipped about the pivot", {0, 0}, {0, 0, 0}, 0, {1, 1, 1}, true, {-0.5f, 0.25f}, {0.5f, 0.25f}},
        {"eighth turn", {0.5f, 0.5f}, {0, 0, 0}, 45, {1, 1, 1}, false, {0, 0},
         {0.75f * std::sqrt(0.5f), 0.75f * std::sqrt(0.5f)}},
    };
    for (const BoundsCase& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = engine().CreateObject(c.name);
        auto& r = o.AddComponent<SpriteRenderer>();
        r.sprite = MakeSprite(c.name, 100, 50, 100, c.pivot);
        r.flipX = c.flipX;
        // The transform is set after the sprite and the flip, so bounds() has to reflect the state
        // at the time of the call.
        o.transform().SetPosition(c.position);
        o.transform().SetEulerAngles({0, 0, c.angle});
        o.transform().SetLocalScale(c.scale);
        const Bounds b = r.bounds();
        EXPECT_NEAR(b.center.x, c.centre.x, 1e-5);
        EXPECT_NEAR(b.center.y, c.centre.y, 1e-5);
        EXPECT_NEAR(b.extents.x, c.extents.x, 1e-5);
        EXPECT_NEAR(b.extents.y, c.extents.y, 1e-5);
    }
}

TEST_F(RendererGeometry, BoundsGoThroughTheParentChain) {
    SceneObject& parent = engine().CreateObject("Parent");
    parent.transform().SetPosition({1, 0, 0});
    parent.transform().SetLocalScale({2, 2, 1});
    parent.transform().SetEulerAngles({0, 0, 90});
    SpriteRenderer& child = MakeRenderer("Child", "Default", 0, &parent.transform());
    // Scale, turn and move apply in that order: (1, 0) becomes (2, 0), then (0, 2), then (1, 2).
    // Moving before turning would give (0, 3).
    child.transform().SetLocalPosition({1, 0, 0});
    const Bounds b = child.bounds();
    // Local x = 1 becomes 2 units up; the 1 x 0.5 sprite is doubled and stands upright.
    EXPECT_NEAR(b.center.x, 1, 1e-5);
    EXPECT_NEAR(b.center.y, 2, 1e-5);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5);
    EXPECT_NEAR(b.extents.y, 1, 1e-5);
}

// Where the draw command puts the sprite's top-left corner (unit (0, 0)) and its bottom-right
// (unit (1, 1)), in top-left screen pixels: the camera at the origin shows 100 px per unit with
// the world origin at (400, 300).
TEST_F(RendererGeometry, DrawTransformPlacesCornersOnScreen) {
    // A flip swaps the two corners along its axis while the covered area stays the same. In the
    // quarter turn, the top-left corner at (-0.5, 0.25) units goes to (-0.25, -0.5), which is 25
    // px left of and 50 px below the middle of the screen: (375, 350).
    struct Case {
        const char* name;
        float angle;
        bool flipX, flipY;
        Vector2 topLeft, bottomRight;
    } cases[] = {
        {"plain", 0, false, false, {350, 275}, {450, 325}},
        {"flip x", 0, true, false, {450, 275}, {350, 325}},
        {"flip y", 0, false, true, {350, 325}, {450, 275}},
        {"quarter turn", 90, false, false, {375, 350}, {425, 250}},
    };
    MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer& r = MakeRenderer(c.name);
        r.flipX = c.flipX;
        r.flipY = c.flipY;
        r.transform().SetEulerAngles({0, 0, c.angle});
        RenderModel::Build();
        // cmd points into the current list, so it has to be used before Run() at the end of the
        // loop body steps the engine and builds a new one.
        const DrawCommand* cmd = nullptr;
        for (const DrawCommand& d : RenderModel::CurrentDrawList().commands)
            if (d.texture == r.sprite->texture.get()) cmd = &d;
        ASSERT_NE(cmd, nullptr);
        const Vector2 tl = cmd->transform.Apply({0, 0}), br = cmd->transform.Apply({1, 1});
        EXPECT_NEAR(tl.x, c.topLeft.x, 1e-3);
        EXPECT_NEAR(tl.y, c.topLeft.y, 1e-3);
        EXPECT_NEAR(br.x, c.bottomRight.x, 1e-3);
        EXPECT_NEAR(br.y, c.bottomRight.y, 1e-3);
        // The source is the whole sprite in texture pixels in every case: flips are carried by the
        // transform, not by a mirrored source rectangle.
        EXPECT_EQ(cmd->source, (Rect{0, 0, 100, 50}));
        Destroy(r.sceneObject());
        Run();
    }
}

TEST_F(RendererGeometry, LaterChangesToTheChainSpriteOrFlipReachTheNextFrame) {
    MakeCamera();
    SceneObject& parent = engine().CreateObject("Parent");
    SpriteRenderer& r = MakeRenderer("r", "Default", 0, &parent.transform());
    // Builds a new list and returns the screen position of the sprite's unit corner (0, 0). r is
    // the only renderer, so its command is the first, and at() throws if the list is empty.
    auto topLeft = [] {
        RenderModel::Build();
        return RenderModel::CurrentDrawList().commands.at(0).transform.Apply({0, 0});
    };
    EXPECT_EQ(topLeft(), (Vector2{350, 275}));
    // The changes add up from step to step. One unit right adds 100 px to x, and one unit down
    // adds 100 px to y because screen y runs downwards. The flip then moves the corner from the
    // left edge at 450 to the right edge at 550.
    r.transform().SetLocalPosition({1, 0, 0});
    EXPECT_EQ(topLeft(), (Vector2{450, 275}));
    parent.transform().SetPosition({0, -1, 0});
    EXPECT_EQ(topLeft(), (Vector2{450, 375}));
    r.flipX = true;
    EXPECT_EQ(topLeft(), (Vector2{550, 375}));
    // The sprite's centre stays at x = 500. At 200 px wide it reaches 100 px to each side, and
    // being flipped it has its corner on the right, at 600.
    r.sprite = MakeSprite("wide", 200, 50);
    EXPECT_EQ(topLeft(), (Vector2{600, 375}));
}

TEST_F(RendererGeometry, TextMeshSizeAnchorAndScaleReachTheCommand) {
    // An object at (1, 1) lies at screen (500, 200), and a font size of 0.5 units is 50 px. The
    // anchor moves the origin only vertically, by half a line: 25 px down for an upper anchor, 25
    // px up for a lower one. The horizontal side is given by alignment: -1 left, 0 centre, 1
    // right.
    struct Case {
        const char* name;
        TextAnchor anchor;
        float scale;
        int alignment;
        Vector2 origin;  // screen point of the text's anchor line centre
        float fontPx;
    } cases[] = {
        {"middle centre", TextAnchor::MiddleCenter, 1, 0, {500, 200}, 50},
        {"upper left", TextAnchor::UpperLeft, 1, -1, {500, 225}, 50},
        {"lower right", TextAnchor::LowerRight, 1, 1, {500, 175}, 50},
        {"doubled", TextAnchor::MiddleCenter, 2, 0, {500, 200}, 100},
    };
    MakeCamera();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& o = engine().CreateObject(c.name);
        o.transform().SetPosition({1, 1, 0});
        o.transform().SetLocalScale({c.scale, c.scale, 1});
        auto& t = o.AddComponent<TextMesh>();
        t.text = "12";
        t.fontSize = 0.5f;
        t.anchor = c.anchor;
        RenderModel::Build();
        const auto& cmds = RenderModel::CurrentDrawList().commands;
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].kind, DrawCommand::Kind::Text);
        EXPECT_EQ(cmds[0].text, "12");
        EXPECT_EQ(cmds[0].alignment, c.alignment);
        // Object scale goes into the font size, not the transform: the doubled case expects 100 px
        // here, while one step through the transform stays one pixel below.
        EXPECT_NEAR(cmds[0].fontSize, c.fontPx, 1e-3);
        const Vector2 origin = cmds[0].transform.Apply({0, 0});
        EXPECT_NEAR(origin.x, c.origin.x, 1e-3);
        EXPECT_NEAR(origin.y, c.origin.y, 1e-3);
        // One text pixel is one screen pixel along x and y (down stays down).
        const Vector2 step = cmds[0].transform.Apply({1, 1}) - origin;
        EXPECT_NEAR(step.x, 1, 1e-4);
        EXPECT_NEAR(step.y, 1, 1e-4);
        // The next case expects exactly one command, so this text has to be gone before its frame
        // is built.
        Destroy(o);
        Run();
    }
}

TEST_F(RendererGeometry, TextBoundsEstimateSitsOnTheAnchoredSide) {
    SceneObject& o = engine().CreateObject("Price");
    auto& t = o.AddComponent<TextMesh>();
    // Two lines of three and two characters. Width is estimated at 0.55 of the font size per
    // character, so the box is 1.65 wide and two lines high. Anchored at its upper left on the
    // origin, it extends right and down, which makes the smallest x and the largest y zero.
    t.text = "100\n20";
    t.fontSize = 1;
    t.lineSpacing = 1;
    t.anchor = TextAnchor::UpperLeft;
    const Bounds b = t.bounds();
    EXPECT_NEAR(b.Min().x, 0, 1e-5);
    EXPECT_NEAR(b.Max().y, 0, 1e-5);
    EXPECT_NEAR(b.Size().x, 3 * 0.55f, 1e-5);  // the longer line
    EXPECT_NEAR(b.Size().y, 2, 1e-5);
}

TEST_F(RendererGeometry, ScriptedPressAimsAtTheCentreOfRendererBounds) {
    MakeCamera();
    SceneObject& o = engine().CreateObject("Dress_1");
    o.transform().SetPosition({1, 1, 0});
    auto& r = o.AddComponent<SpriteRenderer>();
    // The corner pivot sets the object's position apart from the centre of its bounds: aiming at
    // the position would give (500, 400).
    r.sprite = MakeSprite("dress", 100, 50, 100, {0, 0});
    const auto p = PressPoint::ScreenPointOf(o);
    ASSERT_TRUE(p);
    // Bounds centre (1.5, 1.25) -> bottom-left screen pixels.
    EXPECT_NEAR(p->x, 550, 1e-3);
    EXPECT_NEAR(p->y, 425, 1e-3);

    // An object whose sprites are on its children aims at all of them together.
    SceneObject& group = engine().CreateObject("Group");
    SpriteRenderer& a = MakeRenderer("A", "Default", 0, &group.transform());
    SpriteRenderer& b = MakeRenderer("B", "Default", 0, &group.transform());
    // Together the sprites span x -2.5 to 2.5 and y -0.25 to 2.25, with the centre at (0, 1). That
    // is 100 px above the middle of the screen, whereas the group's own position would give y =
    // 300.
    a.transform().SetPosition({-2, 0, 0});
    b.transform().SetPosition({2, 2, 0});
    const auto q = PressPoint::ScreenPointOf(group);
    ASSERT_TRUE(q);
    EXPECT_NEAR(q->x, 400, 1e-3);
    EXPECT_NEAR(q->y, 400, 1e-3);
}

}  // namespace
}  // namespace dressup::test
