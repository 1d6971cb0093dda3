/*
 * Checks scrolling by pointer: dragging, coasting after release, behaviour at the ends, freezing,
 * and how scrolling shares the pointer with buttons on the content. The tests press at the strip's
 * centre, move the held pointer over several frames and read the content's anchored y. That value
 * is 0 with the top showing and grows as the content moves up, to 1000 - 200 = 800 at the bottom.
 * Frames matter as much as distance, since speed comes from movement per frame.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "UiTestSupport.h"

namespace dressup {
namespace {

// A 200x200 vertical strip in the screen centre (view y 260..460) over 1000-high content whose
// top starts at the view's top.
class ScrollTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Canvas& canvas = MakeCanvas("Canvas");
        UIImage& back = MakeImage("Strip", canvas.transform(), {200, 200});
        scroll = &back.sceneObject().AddComponent<ScrollView>();
        scroll->horizontal = false;
        content = &MakeRect("Content", back.transform(), {200, 1000}, {}, {0.5f, 1}, {0.5f, 1}, {0.5f, 1});
        scroll->content = content;
        // Keeps each reported position, so a test can tell that dragging notified its listeners.
        scroll->onValueChanged.Add([this](Vector2 p) { changes.push_back(p); });
    }
    // A 100x100 image placed from the content's top edge.
    UIImage& TopItem(const std::string& name, Vector2 position) {
        // The pivot stays at the image's centre, so `position` runs from the content's top edge to
        // that centre; y -100 puts the centre 100 below the edge.
        return MakeRect(name, content->transform(), {100, 100}, position, {0.5f, 1}, {0.5f, 1})
            .sceneObject()
            .AddComponent<UIImage>();
    }
    float y() const { return content->anchoredPosition.y; }
    ScrollView* scroll = nullptr;
    RectTransform* content = nullptr;
    std::vector<Vector2> changes;
    const Vector2 centre{640, 360};
};

TEST_F(ScrollTest, DragMovesTheContentWithThePointerAfterTheDragThreshold) {
    Press(centre);
    MoveHeld(centre + Vector2{0, 100}, 10);
    // The first 10 pixels only tell a drag from a click.
    EXPECT_NEAR(y(), 90, 0.01f);
    EXPECT_TRUE(scroll->isDragging());
    EXPECT_FALSE(changes.empty());
    // Horizontal dragging is off: sideways motion moves nothing.
    MoveHeld(centre + Vector2{80, 100}, 4);
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.01f);
    EXPECT_NEAR(y(), 90, 0.01f);
    Release();
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(ScrollTest, AFlickCoastsOnWithDecayingSpeedAndStops) {
    Press(centre);
    MoveHeld(centre + Vector2{0, 100}, 10);
    Release();
    const float atRelease = y();
    float lastSpeed = scroll->velocity.y;
    // Guards the loop below, which needs a real flick to have a speed that can fall for 20 frames.
    ASSERT_GT(lastSpeed, 100);
    float last = y();
    for (int i = 0; i < 20; ++i) {
        Run(1);
        EXPECT_GT(y(), last);
        EXPECT_LT(scroll->velocity.y, lastSpeed);
        last = y();
        lastSpeed = scroll->velocity.y;
    }
    Run(600);
    // Exactly zero: the speed must end, not just shrink, or the content would go on creeping.
    EXPECT_EQ(scroll->velocity.y, 0);
    const float rest = y();
    Run(10);
    EXPECT_EQ(y(), rest);
    EXPECT_GT(rest, atRelease + 50);
    // Short of the bottom end at 800, so it was the slowing down that stopped the content and not
    // the edge.
    EXPECT_LT(rest, 800);
}

TEST_F(ScrollTest, DraggingPastAnEdgeStretchesElasticallyAndSpringsBack) {
    Press(centre);
    MoveHeld(centre - Vector2{0, 110}, 11);  // 100 past the top end
    // Overshoot is damped and approaches the view height of 200 without reaching it. Here 100 *
    // 0.55 / 200 + 1 = 1.275, and (1 - 1 / 1.275) * 200 is about 43 units shown for 100 dragged.
    const float rubber = (1 - 1 / (100 * 0.55f / 200 + 1)) * 200;
    EXPECT_NEAR(y(), -rubber, 0.05f);
    Release();
    Run(60);
    EXPECT_NEAR(y(), 0, 0.5f);
    EXPECT_EQ(scroll->velocity.y, 0);
}

TEST_F(ScrollTest, ClampedMovementStopsAtBothEnds) {
    scroll->movementType = ScrollMovement::Clamped;
    Press(centre);
    MoveHeld(centre - Vector2{0, 110}, 5);
    // The same pull that stretches the elastic view by about 43 moves nothing here.
    EXPECT_NEAR(y(), 0, 0.01f);
    MoveHeld(centre + Vector2{0, 300}, 5);
    MoveHeld(centre - Vector2{0, 300}, 5);
    MoveHeld(centre + Vector2{0, 300}, 5);  // 600 up overall from the last 0
    EXPECT_LE(y(), 800.01f);
    Release();
    Run(300);
    // Checked again after the release because leftover speed must not carry the content past an
    // end either.
    EXPECT_GE(y(), 0);
    EXPECT_LE(y(), 800.01f);
}

TEST_F(ScrollTest, NormalizedPositionReadsAndMovesTheContent) {
    EXPECT_NEAR(scroll->normalizedPosition().y, 1, 1e-4f);  // showing the top
    scroll->SetNormalizedPosition({0, 0});
    EXPECT_NEAR(y(), 800, 0.01f);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    // 1 is the top and 0 the bottom, so y is (1 - 0.25) * 800 = 600.
    scroll->SetNormalizedPosition({0, 0.25f});
    EXPECT_NEAR(y(), 600, 0.01f);
    // Content narrower than or as wide as the view has nothing to scroll: stays put.
    EXPECT_NEAR(content->anchoredPosition.x, 0, 0.01f);
}

TEST_F(ScrollTest, AFrozenViewIgnoresDragsAndStopsCoasting) {
    Press(centre);
    MoveHeld(centre + Vector2{0, 60}, 6);
    // Disabled in the middle of a drag, with the pointer still down and the content moving.
    scroll->SetEnabled(false);
    const float frozen = y();
    MoveHeld(centre + Vector2{0, 160}, 5);
    Release();
    Run(30);
    EXPECT_EQ(y(), frozen);
    EXPECT_EQ(scroll->velocity.y, 0);
    // Enabling again must not bring back the old drag or its speed.
    scroll->SetEnabled(true);
    Run(30);
    EXPECT_EQ(y(), frozen);
}

TEST_F(ScrollTest, AButtonOnTheContentClicksOnATapButNotOnADrag) {
    // The content's top is at screen y 460, so the item's centre lands at 360, right under
    // `centre`.
    UIImage& item = TopItem("Item", {0, -100});
    int clicks = 0;
    item.sceneObject().AddComponent<UIButton>().onClick.Add([&] { ++clicks; });
    Press(centre);
    Release();
    EXPECT_EQ(clicks, 1);
    Press(centre);
    // 40 pixels pass the 10 pixel threshold, so this becomes a drag. The item moves up 30 and
    // covers y 340..440, with the pointer at 400 still over it; the drag itself cancels the click,
    // not a release elsewhere.
    MoveHeld(centre + Vector2{0, 40}, 4);
    Release();
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScrollTest, TheViewportClipsHitsBelowIt) {
    TopItem("Item", {0, -350});  // centre at screen y 110
    // The item does cover this point, but the view ends at y 260, so the hit is cut off.
    EXPECT_EQ(NamesAt({640, 110}), std::vector<std::string>{});
    content->anchoredPosition.y = 300;  // now at 410, inside the view
    EXPECT_EQ(NamesAt({640, 410}), (std::vector<std::string>{"Item", "Strip"}));
}

}  // namespace
}  // namespace dressup
