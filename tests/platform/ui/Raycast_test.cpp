/*
 * Checks which interface elements are found under a screen point, and in what order. NamesAt turns
 * a ray cast into a list of object names, topmost first, so one comparison covers both hits and
 * order. The tests vary canvas order, nesting, disabled or inactive parts, and rotated shapes.
 * NamesAt asks about a given point directly, while IsPointerOverGameObject depends on the pointer
 * and is read after a frame has run.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"

namespace dressup {
namespace {

using test::UiTest;
using Names = std::vector<std::string>;

TEST_F(UiTest, RaycastListsEveryTargetUnderThePointTopmostFirst) {
    Canvas& low = MakeCanvas("Low", 0);
    Canvas& high = MakeCanvas("High", 5);
    MakeImage("LowBack", low.transform(), {400, 400});
    MakeImage("LowFront", low.transform(), {100, 100});      // later sibling: drawn over LowBack
    MakeImage("HighPanel", high.transform(), {200, 200});
    MakeImage("Elsewhere", high.transform(), {50, 50}, {500, 0});
    EXPECT_EQ(NamesAt({640, 360}), (Names{"HighPanel", "LowFront", "LowBack"}));
    // 150 right of the centre is inside LowBack, which reaches 200, but outside HighPanel, which
    // reaches 100, and LowFront, which reaches 50.
    EXPECT_EQ(NamesAt({640 + 150, 360}), (Names{"LowBack"}));
    EXPECT_EQ(NamesAt({10, 10}), Names{});
    // Order decides, not creation: lifting the low canvas puts it on top.
    low.sortingOrder = 10;
    EXPECT_EQ(NamesAt({640, 360}), (Names{"LowFront", "LowBack", "HighPanel"}));
}

TEST_F(UiTest, NestedCanvasesSortOnTheirOwnOnlyWhenTheyOverrideSorting) {
    Canvas& root = MakeCanvas("Root", 0);
    MakeImage("Back", root.transform(), {400, 400});
    RectTransform& nestedRect = MakeRect("Nested", root.transform(), {300, 300});
    // This canvas gets no ray caster of its own; its image is still found, both with and without
    // its own sorting.
    Canvas& nested = nestedRect.sceneObject().AddComponent<Canvas>();
    MakeImage("NestedImage", nested.transform(), {200, 200});
    MakeImage("Front", root.transform(), {100, 100});
    Canvas& other = MakeCanvas("Other", 3);
    MakeImage("OtherImage", other.transform(), {150, 150});

    // Without override the nested part draws in hierarchy order inside its root canvas.
    EXPECT_EQ(NamesAt({640, 360}), (Names{"OtherImage", "Front", "NestedImage", "Back"}));
    nested.overrideSorting = true;
    nested.sortingOrder = 7;
    // With the override, order 7 beats Other's 3. Before it, the nested image ranked with Root's
    // 0, between its siblings Back and Front.
    EXPECT_EQ(NamesAt({640, 360}), (Names{"NestedImage", "OtherImage", "Front", "Back"}));
    // A disabled nested canvas hides its part.
    nested.SetEnabled(false);
    EXPECT_EQ(NamesAt({640, 360}), (Names{"OtherImage", "Front", "Back"}));
}

TEST_F(UiTest, RaycastSkipsWhatCannotBeHit) {
    struct Case { const char* what; void (*change)(SceneObject& target, Canvas& canvas); };
    const Case cases[] = {
        {"image component disabled", [](SceneObject& t, Canvas&) { t.GetComponent<UIImage>()->SetEnabled(false); }},
        {"object inactive", [](SceneObject& t, Canvas&) { t.SetActive(false); }},
        {"parent inactive", [](SceneObject& t, Canvas&) { t.transform().parent()->sceneObject().SetActive(false); }},
        {"not a ray-cast target", [](SceneObject& t, Canvas&) { t.GetComponent<UIImage>()->raycastTarget = false; }},
        {"canvas disabled", [](SceneObject&, Canvas& c) { c.SetEnabled(false); }},
        {"ray caster disabled", [](SceneObject&, Canvas& c) { c.GetComponent<GraphicRaycaster>()->SetEnabled(false); }},
        {"being destroyed", [](SceneObject& t, Canvas&) { Destroy(t); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Canvas& canvas = MakeCanvas("Canvas");
        // Gives the target a parent other than the canvas, for the case that deactivates the
        // parent. It has no image, so it does not show up in the names.
        RectTransform& group = MakeRect("Group", canvas.transform(), {300, 300});
        SceneObject& target = MakeImage("Target", group.transform(), {100, 100}).sceneObject();
        // Shows that the target can be hit before the change; otherwise an empty result below
        // would prove nothing.
        ASSERT_EQ(NamesAt({640, 360}), Names{"Target"});
        c.change(target, canvas);
        // No frame runs between the change and this query, so each change has to count at once,
        // even a Destroy that is still pending.
        EXPECT_EQ(NamesAt({640, 360}), Names{});
        Destroy(canvas.sceneObject());
        Run(1);
    }
}

TEST_F(UiTest, CanvasWithoutRayCasterIsNotHitAndPointerOverTheInterfaceFollowsTheRaycast) {
    Canvas& silent = MakeCanvas("Decor", 0, false);
    MakeImage("Picture", silent.transform(), {100, 100});
    EXPECT_EQ(NamesAt({640, 360}), Names{});
    Canvas& hud = MakeCanvas("Hud", 0);
    MakeImage("Coin", hud.transform(), {50, 50}, {-600, 300});
    // The coin's centre: 640 - 600 = 40 and 360 + 300 = 660.
    PointerTo({40, 660});
    Run(1);
    EXPECT_TRUE(EventSystem::IsPointerOverGameObject());
    PointerTo({640, 360});
    // The new pointer position has to be sampled by a frame before the event system is asked about
    // it.
    Run(1);
    // The picture is under the pointer here, but its canvas has no ray caster, so the pointer
    // counts as over nothing.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject());
    // No touch with that finger: not over anything.
    EXPECT_FALSE(EventSystem::IsPointerOverGameObject(0));
}

TEST_F(UiTest, RotatedAndScaledElementsAreHitInsideTheirShapeOnly) {
    Canvas& canvas = MakeCanvas("Canvas");
    RectTransform& bar = MakeRect("Bar", canvas.transform(), {200, 20});
    bar.sceneObject().AddComponent<UIImage>();
    bar.transform().SetLocalEulerAngles({0, 0, 90});  // now 20 wide, 200 tall
    // The turned bar reaches 100 up and 10 sideways from the centre. Tested against the unturned
    // shape, this point and the next would give the opposite results.
    EXPECT_EQ(NamesAt({640, 360 + 90}), Names{"Bar"});
    EXPECT_EQ(NamesAt({640 + 90, 360}), Names{});
    bar.transform().SetLocalScale({1, 2, 1});  // local y doubles: 40 wide on screen
    // 15 is beyond the old half width of 10 but within the new one of 20.
    EXPECT_EQ(NamesAt({640 + 15, 360}), Names{"Bar"});
}

}  // namespace
}  // namespace dressup
