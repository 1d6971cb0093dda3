/*
 * Plays pointer input on a clothing strip and checks who gets the press: the scrolling strip or
 * the drag game. The Swipe object turns pointer movement into directions, the scroller decides
 * whether a direction crosses the strip, and a crossing swipe freezes the scroll view and starts a
 * drag of the pressed item. The base fixture's recorder collects the drag events as text lines, so
 * tests compare both the events and their order, together with the log. A strip has to be built
 * and slid into place before it is pressed, because presses are aimed at the items' current
 * positions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draggame/DragTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"
#include "ui/PanelAlign.h"
#include "ui/ScrollerPanelController.h"
#include "ui/Swipe.h"

namespace dressup {
namespace {

using namespace dressup::test;
using Lines = std::vector<std::string>;

// A clothing panel as the game scenes lay it out: "UI/Panel_Body" (a right-hand sliding panel
// with the scroller) holding a world-space canvas, a scroll view and its items, each an interface
// image with a collider and a draggable item. The character's slot stands on the left.
class ScrollerTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        // The gesture source for the scroller; without it a press on the strip would never become
        // a swipe.
        swipe = &engine().CreateObject("Swipe").AddComponent<Quorvin::Swipe>();
        ui = &engine().CreateObject("UI").transform();
        // Centred at (-3, 0) and 2 x 2 in size, it covers x -4 to -2, well away from the point (0,
        // -3) that other tests press as empty scene.
        slot = &MakeTarget("Slot_Dress", {-3, 0}, 0, {2, 2});
    }

    // Raw pointers to the parts of one built strip. The scene objects own them, so they must not
    // be used once Remove has run; scroll stays null for a strip built without a scroll view.
    struct Strip {
        SceneObject* panel = nullptr;
        ScrollView* scroll = nullptr;
        RectTransform* content = nullptr;
        std::vector<DragGame_Child*> items;
        ScrollerPanelController* scroller = nullptr;
    };

    // Built inactive and then activated, as a scene loads: every part exists before any hook.
    Strip MakeStrip(bool horizontal, const std::vector<std::string>& names = {"Dress", "Skirt"},
                    bool withScroll = true, bool bothDirections = false) {
        Strip s;
        SceneObject& panel = engine().CreateObject("Panel_Body", ui);
        // Switched off before any component is added, so the scroller's set-up cannot run while
        // the scroll view and the items are still missing.
        panel.SetActive(false);
        s.panel = &panel;
        SceneObject& canvasObj = engine().CreateObject("Panel_Body_Canvas", &panel.transform());
        canvasObj.AddComponent<RectTransform>().sizeDelta = {2.0f, 6.6f};
        Canvas& canvas = canvasObj.AddComponent<Canvas>();
        canvas.renderMode = RenderMode::WorldSpace;
        canvas.sortingLayerName = "UI";
        canvas.sortingOrder = 5;
        canvasObj.AddComponent<GraphicRaycaster>();
        SceneObject& scrollObj = engine().CreateObject("Scroll_Body", &canvasObj.transform());
        scrollObj.AddComponent<RectTransform>().sizeDelta = {1.9f, 6.3f};
        scrollObj.AddComponent<UIImage>().color = Color::Clear();
        SceneObject& contentObj = engine().CreateObject("Content_Body", &scrollObj.transform());
        RectTransform& content = contentObj.AddComponent<RectTransform>();
        content.anchorMin = content.anchorMax = {0.5f, 1};
        content.pivot = {0.5f, 1};
        // Room for six rows of 1.5 plus a margin of 0.2 makes 9.2 units in a view of 6.3, so a
        // vertical strip has 2.9 units to scroll even with two items.
        content.sizeDelta = {1.9f, 0.2f + 1.5f * 6};
        s.content = &content;
        if (withScroll) {
            ScrollView& scroll = scrollObj.AddComponent<ScrollView>();
            scroll.horizontal = horizontal;
            // A horizontal strip is vertical as well only when both directions are asked for, the
            // contradictory setting that the creation test needs.
            scroll.vertical = !horizontal || bothDirections;
            scroll.content = &content;
            s.scroll = &scroll;
        }
        for (std::size_t k = 0; k < names.size(); ++k) {
            SceneObject& item = engine().CreateObject(names[k], &contentObj.transform());
            RectTransform& rt = item.AddComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = {0.5f, 1};
            rt.sizeDelta = {1.7f, 1.4f};
            // Rows are 1.5 apart and items 1.4 high, which leaves a gap of 0.1: centres at -0.8,
            // -2.3 and so on below the top of the content.
            rt.anchoredPosition = {0, -0.8f - 1.5f * static_cast<float>(k)};
            item.AddComponent<UIImage>();
            item.AddComponent<BoxCollider2D>().size = {1.7f, 1.4f};
            s.items.push_back(&item.AddComponent<DragGame_Child>());
        }
        PanelAlign& align = panel.AddComponent<PanelAlign>();
        align.currentPanelType = PanelAlign::PanelType::right;
        // Starts in show, so the panel slides in from its edge and item positions are steady only
        // after the frames run below.
        align.currentPanelState = PanelAlign::PanelState::show;
        align.curDecType = DecType::BodyDress;
        s.scroller = &panel.AddComponent<ScrollerPanelController>();
        // The scene's value is the opposite one, so reading the scroll view shows.
        s.scroller->currentScrollType = horizontal ? ScrollerPanelController::ScrollType::vertical
                                                   : ScrollerPanelController::ScrollType::horizontal;
        // Activation is what triggers the set-up, with the whole tree and the scene values in
        // place.
        panel.SetActive(true);
        Run(120);  // slid in and laid out
        return s;
    }
    void Remove(Strip& s) {
        Destroy(s.panel);
        Run(30);  // past the engine's press guard
    }
    Vector2 At(const DragGame_Child& item) const { return Vector2(item.transform().position()); }
    // Press on the item, then move the held pointer `pixels` in one frame.
    void SwipeFrom(const DragGame_Child& item, Vector2 pixels) {
        Press(At(item));
        InputBackend::SetPointerPosition(ScreenOf(At(item)) + pixels);
        Run(1);
    }

    Quorvin::Swipe* swipe = nullptr;
    Transform* ui = nullptr;
    DragGame_Parent* slot = nullptr;
};

TEST_F(ScrollerTest, ASwipeAcrossTheStripPullsTheItemIntoADragThatDropsOnItsSlot) {
    Strip s = MakeStrip(false);
    Configure();
    DragGame_Child& dress = *s.items[0];
    EXPECT_EQ(s.scroller->currentScrollType, ScrollerPanelController::ScrollType::vertical);
    ASSERT_TRUE(dress.isItemOnPanel);
    // Taken before the press, so any scrolling during the whole gesture would show as a
    // difference.
    const Vector2 contentAt = Vector2(s.content->transform().localPosition());

    Press(At(dress));
    // Five frames of holding still give the item a chance to start a drag by itself, which it must
    // not do while it lies on the panel.
    Run(5);
    EXPECT_TRUE(recorder->lines.empty()) << "a plain press on a panel item is the strip's";
    // 12 pixels straight to the left is just beyond the 10 that a swipe needs, and it crosses a
    // vertical strip.
    InputBackend::SetPointerPosition(ScreenOf(At(dress)) + Vector2{-12, 0});
    Run(1);
    EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Dress)"}));
    EXPECT_TRUE(Log::Contains("Swipe_OnSwipeRight") == false) << "a leftward swipe logs nothing";
    EXPECT_FALSE(s.scroll->enabled()) << "frozen while the item is pulled out";
    EXPECT_EQ(dress.currentState, State::drag);

    DragTo({-3, 0}, 30);
    // More frames with the pointer still held show that the freeze lasts as long as the press and
    // does not merely cover the first frame.
    Run(60);
    EXPECT_FALSE(s.scroll->enabled());
    EXPECT_NEAR(Vector2::Distance(Vector2(s.content->transform().localPosition()), contentAt), 0, 1e-5f)
        << "the frozen strip did not scroll with the drag";
    Release();
    EXPECT_TRUE(s.scroll->enabled()) << "the release unfreezes the strip";
    // The slot reports its new child before the correct drop is announced.
    EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Dress)", "OnHoldedChildChanged(Slot_Dress,none,Dress)",
                                      "OnDropCorrect(Dress,Slot_Dress)"}));
    EXPECT_FALSE(dress.isItemOnPanel);
    // Time for the item to glide into the slot; the completion event comes at the end of that
    // glide, not at the release.
    Run(200);
    EXPECT_EQ(recorder->lines.back(), "OnMoveToCorrectPlaceCompleted(Dress,Slot_Dress)");
    EXPECT_EQ(slot->currentHoldedChild.Get(), &dress);
    EXPECT_LE(Vector2::Distance(At(dress), {-3, 0}), 0.01f);
}

TEST_F(ScrollerTest, CrossSwipesHandThePressOverAndSwipesAlongLeaveTheStripScrolling) {
    // One swipe on one kind of strip. Left and right cross a vertical strip, up and down cross a
    // horizontal one.
    struct Case {
        bool horizontal;
        Vector2 move;
        bool handsOver;
        const char* logLine;  // logged with the hand-over, or ""
    };
    // The upright moves carry 1 pixel sideways because a movement with no horizontal part yields
    // no direction. With it, (1, 12) has an angle of about 85 degrees and counts as up.
    const Case cases[] = {
        {false, {-12, 0}, true, ""},
        {false, {12, 0}, true, "Swipe_OnSwipeRight"},
        {false, {1, 12}, false, ""},
        {false, {1, -12}, false, ""},
        {true, {1, 12}, true, ""},
        {true, {1, -12}, true, "Swipe_OnSwipeDown -> DragGame.instance.ManualMouseDown"},
        {true, {12, 0}, false, ""},
        {true, {-12, 0}, false, ""},
    };
    Configure();
    for (const Case& c : cases) {
        const std::string what = std::string(c.horizontal ? "horizontal" : "vertical") + " strip, move (" +
                                 std::to_string(c.move.x) + ", " + std::to_string(c.move.y) + ")";
        Strip s = MakeStrip(c.horizontal);
        s.scroll->SetEnabled(false);  // as if frozen: a swipe along must unfreeze it
        recorder->Clear();
        // Cleared after the strip is built, so lines logged during its set-up do not enter the
        // count.
        Log::ClearHistory();
        SwipeFrom(*s.items[0], c.move);
        if (c.handsOver) {
            EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Dress)"})) << what;
            EXPECT_FALSE(s.scroll->enabled()) << what;
            if (*c.logLine) {
                EXPECT_TRUE(Log::Contains(c.logLine)) << what;
            }
        } else {
            EXPECT_TRUE(recorder->lines.empty()) << what;
            EXPECT_TRUE(s.scroll->enabled()) << what;
        }
        // Counting the common start of the log lines also proves that the leftward and upward
        // hand-overs, and swipes along the strip, log nothing.
        EXPECT_EQ(Log::Count(LogLevel::Info, "Swipe_OnSwipe"), *c.logLine ? 1 : 0) << what;
        Release();
        EXPECT_TRUE(s.scroll->enabled()) << what;
        // The item must be back before the strip is removed, or the next case would begin with a
        // glide still running.
        Run(200);  // a pulled item glides home
        Remove(s);
    }
}

TEST_F(ScrollerTest, SwipesOverTheSceneChangeNothing) {
    Strip s = MakeStrip(false);
    Configure();
    // Frozen by hand, so that a swipe wrongly accepted outside the panel would show by switching
    // the view on.
    s.scroll->SetEnabled(false);
    // One move crosses the vertical strip and the other runs along it, so both branches are tried
    // away from the panel.
    for (Vector2 move : {Vector2{12, 0}, Vector2{1, 12}}) {
        Press({0, -3});
        InputBackend::SetPointerPosition(ScreenOf({0, -3}) + move);
        Run(1);
        EXPECT_FALSE(s.scroll->enabled());
        EXPECT_TRUE(recorder->lines.empty());
        Release();
        EXPECT_TRUE(s.scroll->enabled()) << "every release unfreezes";
        // The release has just switched the view on, so it is frozen again for the second move.
        s.scroll->SetEnabled(false);
        Run(20);
    }
}

TEST_F(ScrollerTest, InTheEasyModeAClickOnTheStripIsHandedOver) {
    // The drag mode goes first and places nothing, so the slot is still empty when the easy mode
    // needs it.
    for (bool easy : {false, true}) {
        Strip s = MakeStrip(false);
        s.items[0]->SetTargetParents({slot});  // a click places the item on its own slot
        // Set before Configure, so that the game is configured with the mode under test.
        game->isEasy = easy;
        Configure();
        Log::ClearHistory();
        recorder->Clear();
        Click(At(*s.items[0]));
        EXPECT_TRUE(Log::Contains("Swipe_OnMouseClick--> True")) << "easy " << easy;
        // The hand-over line must appear exactly when the mode is easy, although the click is
        // recognised as being over the interface in both modes.
        EXPECT_EQ(Log::Contains("___Swipe_OnSwipeDown -> DragGame.instance.ManualMouseDown"), easy);
        if (easy) {
            EXPECT_EQ(recorder->Of("OnDropCorrect"), (Lines{"OnDropCorrect(Dress,Slot_Dress)"}));
        } else {
            EXPECT_TRUE(recorder->lines.empty()) << "a click in the drag mode is nobody's";
        }
        // A click on the scene is not over the interface.
        Run(30);
        Log::ClearHistory();
        Click({0, -3});
        EXPECT_TRUE(Log::Contains("Swipe_OnMouseClick--> False"));
        EXPECT_FALSE(Log::Contains("___Swipe_OnSwipeDown"));
        // Lets an item placed by the click finish its movement before the strip is destroyed.
        Run(200);
        Remove(s);
    }
}

TEST_F(ScrollerTest, CreationMarksItemsAndReadsTheDirectionFromTheFirstScrollView) {
    Strip s = MakeStrip(false, {"Dress", "Skirt"});
    for (DragGame_Child* item : s.items) EXPECT_TRUE(item->isItemOnPanel) << item->name();
    ASSERT_EQ(s.scroller->scrolls.size(), 1u);
    EXPECT_EQ(s.scroller->scrolls[0].Get(), s.scroll);
    Remove(s);

    // Both directions on: the scene's value stays.
    Log::ClearHistory();
    // Built as horizontal, this strip gets vertical as its scene value. Since both directions are
    // on, the scroll view cannot settle the matter and vertical must remain.
    Strip both = MakeStrip(true, {"Dress"}, true, true);
    // The text says that the scroller's parameters are set wrongly. It is logged once and does not
    // stop the set-up.
    EXPECT_EQ(Log::Count(LogLevel::Error, "НЕПРАВИЛЬНО ЗАДАНЫ ПАРАМЕТРЫ СКРОЛЛЕРА"), 1);
    EXPECT_EQ(both.scroller->currentScrollType, ScrollerPanelController::ScrollType::vertical);
    EXPECT_TRUE(both.items[0]->isItemOnPanel) << "the items are marked all the same";
    Remove(both);

    Log::ClearHistory();
    Strip none = MakeStrip(false, {"Dress"}, false);
    // The text says that the nested objects contain no panel. Here the set-up ends before the
    // items are marked, unlike in the case above.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Во Вложенных объектах нет панели!"), 1);
    EXPECT_FALSE(none.items[0]->isItemOnPanel) << "the set-up stops at the missing scroll view";
}

}  // namespace
}  // namespace dressup
