/*
 * Checks placing items by clicks instead of drags: one click that sends an item to a free right
 * target, and the two step form where a first click selects an item and a second one on a target
 * places it. The selection lives in game->hitDoubleClick, and the tests follow when it is set,
 * kept and cancelled. Except for one test in drag mode, they call Easy after building the scene
 * and then use Click, or Press and Release where the moment between matters. Run supplies the
 * frames that movement and the cancel timer need.
 */
#include <gtest/gtest.h>

#include <map>

#include "camera/CameraObserve.h"
#include "draggame/DragTestSupport.h"

using namespace dressup;
using namespace dressup::test;

namespace {

using Lines = std::vector<std::string>;
using Quorvin::ClickChildType;

// Fixture for the click tests; it adds the switch to easy mode on top of the shared drag setup.
class ClickTest : public DragTest {
protected:
    // Sets the mode before Configure runs. The argument is the number of parts still to place, so
    // Easy(3) followed by one placement leaves partsLeft at 2.
    void Easy(int parts = 10) {
        game->isEasy = true;
        Configure(parts);
    }
};

TEST_F(ClickTest, SingleClickPlacesTheItemLikeACorrectDrop) {
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
    hat.SetTargetParents({&slot});
    Easy(3);
    Press({-3, 0});
    // Read between press and release, while the clicked item is still held as the hit.
    EXPECT_EQ(game->hit(), &hat) << "the clicked item is the hit";
    Release();
    // The release alone yields the whole chain of events, ending in OnDropCorrect, before any
    // further frame is run. The item has not arrived yet; the movement is finished and reported
    // within the 200 frames below.
    EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Hat)", "OnHoldedChildChanged(Slot,none,Hat)", "OnDropCorrect(Hat,Slot)"}));
    EXPECT_EQ(game->partsLeft, 2);
    EXPECT_EQ(hat.currentState, State::dropCorrect);
    Run(200);
    EXPECT_EQ(recorder->lines.back(), "OnMoveToCorrectPlaceCompleted(Hat,Slot)");
    EXPECT_LE(Vector2::Distance(Vector2(hat.transform().position()), {3, 0}), 0.005f);
}

TEST_F(ClickTest, SingleClickWithoutAFreeRightTargetReportsNoParent) {
    struct Case {
        const char* name;
        bool targetTaken, targetDisabled, allowMultiple;
        bool placed;
    };
    // A target that is taken or disabled is passed over, and the click ends as a drop without a
    // parent. The engine-wide isAllowMultipleParentUse lifts the taken rule even though the
    // target's own flag is not set.
    const Case cases[] = {
        {"taken target", true, false, false, false},
        {"disabled target", false, true, false, false},
        {"taken, but the engine lets targets take more", true, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        DragGame_Child& hat = MakeItem("Hat", {-3, 0});
        DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
        slot.isParentTaken = c.targetTaken;
        slot.SetEnabled(!c.targetDisabled);
        hat.SetTargetParents({&slot});
        game->isAllowMultipleParentUse = c.allowMultiple;
        Easy();
        Click({-3, 0});
        if (c.placed) {
            EXPECT_EQ(hat.currentState, State::dropCorrect);
        } else {
            // The full list is compared, so a refused click must not report a started drag either.
            EXPECT_EQ(recorder->lines, (Lines{"OnDropWrongNoPar()", "OnDropWrongOnePar(Hat)"}));
            EXPECT_EQ(Vector2(hat.transform().position()), (Vector2{-3, 0})) << "nothing moves";
        }
    }
}

TEST_F(ClickTest, SingleClickChoosesAmongFreeTargetsAtRandom) {
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    // Each click places a copy and the item stays where it is, so it can be clicked 200 times at
    // the same point. The targets accept many items for the same reason.
    hat.isMultipleUse = true;
    DragGame_Parent& left = MakeTarget("Left", {3, 2});
    DragGame_Parent& right = MakeTarget("Right", {3, -2});
    left.isAllowMultipleUse = right.isAllowMultipleUse = true;
    hat.SetTargetParents({&left, &right});
    // More parts than the 200 clicks below can use up, so the count does not run out in the
    // middle.
    Easy(1000);
    std::map<std::string, int> counts;
    // The handler refers to the local counts, so it has to be removed before the test ends and
    // that map is gone.
    const auto token = DragGame_Parent::OnHoldedChildChanged.Add(
        *recorder, [&](DragGame_Parent* p, DragGame_Child*, DragGame_Child*) { ++counts[p->name()]; });
    for (int i = 0; i < 200; ++i) Click({-3, 0});
    DragGame_Parent::OnHoldedChildChanged.Remove(token);
    EXPECT_EQ(counts["Left"] + counts["Right"], 200);
    // An even choice gives about 100 each with a standard deviation near 7, so a bound of 70 lies
    // more than four deviations away and chance failures are very rare.
    EXPECT_GT(counts["Left"], 70);
    EXPECT_GT(counts["Right"], 70);
}

TEST_F(ClickTest, TwoStepClickSelectsThenPlacesAndTheSelectionLastsThreeSeconds) {
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    hat.curDragChildType = ClickChildType::twoPointClick;
    DragGame_Parent& first = MakeTarget("First", {3, 2});
    DragGame_Parent& second = MakeTarget("Second", {3, -2});
    hat.SetTargetParents({&first, &second});
    Easy();
    Click({-3, 0});
    EXPECT_EQ(game->hitDoubleClick.Get(), &hat);
    EXPECT_EQ(recorder->lines, (Lines{"OnEasyFirstClickDone(Hat)"}));
    Run(30);
    Click({3, 2});
    EXPECT_EQ(first.currentHoldedChild.Get(), &hat);
    Run(60);
    // Still selected within 3 s: a click on another right target moves the same item there.
    Click({3, -2});
    EXPECT_EQ(second.currentHoldedChild.Get(), &hat);
    EXPECT_EQ(game->hitDoubleClick.Get(), &hat);
    // After 160 frames the selection is still alive, though the first placement is by now at least
    // 220 frames old and past the 180 that make 3 s. So the second placement must have restarted
    // the timer; 30 more frames take it past the limit.
    Run(60 * 3 - 20);
    EXPECT_EQ(game->hitDoubleClick.Get(), &hat);
    Run(30);
    EXPECT_EQ(game->hitDoubleClick.Get(), nullptr) << "cancelled 3 s after the last placement";
    EXPECT_EQ(game->hit(), nullptr);
}

// Two exceptions to the three second rule: a multiple use item loses its selection right after its
// copy is placed, and an item given to SetDisallowCancelHit keeps it, here for four seconds.
TEST_F(ClickTest, SelectionOfAMultipleUseItemEndsAtTheNextFrameAndListedItemsStaySelected) {
    for (bool listed : {false, true}) {
        SCOPED_TRACE(listed ? "in list_DisallowCancelHit" : "multiple use");
        FreshEngine();
        DragGame_Child& hat = MakeItem("Hat", {-3, 0});
        hat.curDragChildType = ClickChildType::twoPointClick;
        hat.isMultipleUse = !listed;
        DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
        slot.isAllowMultipleUse = true;
        hat.SetTargetParents({&slot});
        if (listed) game->SetDisallowCancelHit({&hat});
        Easy();
        Click({-3, 0});
        Click({3, 0});
        if (!listed) {
            EXPECT_EQ(NameOf(slot.currentHoldedChild.Get()), "Hat_Clone") << "a copy is placed";
            Run(2);
            EXPECT_EQ(game->hitDoubleClick.Get(), nullptr);
        } else {
            Run(60 * 4);
            EXPECT_EQ(game->hitDoubleClick.Get(), &hat);
        }
    }
}

TEST_F(ClickTest, ScrollingCameraBlocksTheSecondClick) {
    SceneObject& observer = engine().CreateObject("Observer");
    CameraObserve& cam = observer.AddComponent<CameraObserve>();
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    hat.curDragChildType = ClickChildType::twoPointClick;
    DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
    hat.SetTargetParents({&slot});
    Easy();
    Click({-3, 0});
    ASSERT_EQ(game->hitDoubleClick.Get(), &hat);
    // While the camera scrolls, the click on the target is ignored but the selection is kept, so
    // the same click works once the flag is cleared, with no new first click.
    cam.IsScrollingNow = true;
    Click({3, 0});
    EXPECT_EQ(slot.currentHoldedChild.Get(), nullptr);
    cam.IsScrollingNow = false;
    Click({3, 0});
    EXPECT_EQ(slot.currentHoldedChild.Get(), &hat);
}

TEST_F(ClickTest, DragAndDoubleClickWorksInDragModeAndAReleaseAwayIsNoClick) {
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    hat.curDragChildType = ClickChildType::dragAndDoubleClick;
    DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
    hat.SetTargetParents({&slot});
    Configure();  // drag mode
    // A press and release 0.5 away (a drag to empty space) selects nothing.
    Press({-3, 0});
    DragTo({-3, 1}, 3);
    Release();
    EXPECT_EQ(game->hitDoubleClick.Get(), nullptr);
    // Gives the item time to travel home, as the next click expects it at its starting point
    // again.
    Run(120);
    Click({-3, 0});
    ASSERT_EQ(game->hitDoubleClick.Get(), &hat);
    Run(30);
    // Pressed on empty space and released over the right target: placed, whatever the distance.
    Press({0, 3});
    // Press and release are about 4.2 apart here, far more than in the attempt above that selected
    // nothing. With an item already selected, what counts is the target under the release.
    DragTo({3, 0}, 3);
    Release();
    EXPECT_EQ(slot.currentHoldedChild.Get(), &hat);
}

TEST_F(ClickTest, ClickOnEmptySpaceStopsHintsButKeepsTheSelection) {
    DragGame_Child& hat = MakeItem("Hat", {-3, 0});
    hat.curDragChildType = ClickChildType::twoPointClick;
    DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
    hat.SetTargetParents({&slot});
    Easy();
    Click({-3, 0});
    // Six frames at 0.5 per second bring the pulse to roughly 1.05, clearly above the base and
    // still short of the 1.1 peak.
    Run(6);
    const float pulsing = hat.transform().localScale().x;
    EXPECT_GT(pulsing, 1.0f) << "the pulse hint runs";
    Click({0, 3});
    EXPECT_EQ(game->hitDoubleClick.Get(), &hat);
    // The size settles on the last value the pulse asked for and swings no more.
    Run(120);
    const float settled = hat.transform().localScale().x;
    // Sixty frames are two and a half swings of a running pulse, so a pulse that had not stopped
    // would be at a different phase by now.
    Run(60);
    EXPECT_NEAR(hat.transform().localScale().x, settled, 1e-3f);
}

}  // namespace
