/*
 * Drives the drag engine with simulated pointer input, one frame at a time, and checks item
 * states, target bookkeeping and the order in which channels fire. A typical test builds items and
 * targets, starts the game, lets the press guard expire, then presses, moves and releases before
 * comparing the recorder's lines. Some tests skip the pointer and call engine methods directly to
 * check their rules. The channels are static, so a handler that a test adds for itself captures
 * locals by reference and is removed before the test ends. Frame counts stand for time at 60
 * frames a second.
 */
#include <gtest/gtest.h>

#include "camera/CameraObserve.h"
#include "draggame/DragGame.h"
#include "draggame/DragTestSupport.h"
#include "platform/core/Log.h"
#include "platform/ui/UI.h"

using namespace dressup;
using namespace dressup::test;

namespace {

using Lines = std::vector<std::string>;

// The name rule accepts this pair because Slot_Dress contains Dress. The extra handler on the
// target's channel records what a listener can see in the middle of the drop, which the recorder's
// text lines cannot show.
TEST_F(DragTest, CorrectDropFiresTheChannelsInOrderAndSnapsOntoTheTarget) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0}, 1);
    DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 1});
    // Two parts, so this one drop lowers the count to 1 and does not finish the game.
    Configure(2);
    // What a handler of the target's channel sees: the item already placed, the count lowered.
    State stateSeen = State::defaultState;
    // A value no count here can have, so a handler that was not called fails the later check for
    // 1.
    int partsSeen = -1;
    // Fires after the item's state and the part count have changed but before the slot stores the
    // new item. A listener must therefore take the new item from its third argument and not from
    // the slot.
    const auto token = DragGame_Parent::OnHoldedChildChanged.Add(*recorder, [&](DragGame_Parent*, DragGame_Child* oldC, DragGame_Child* c) {
        stateSeen = c->currentState;
        partsSeen = game->partsLeft;
        EXPECT_EQ(oldC, nullptr);
        EXPECT_EQ(slot.currentHoldedChild.Get(), nullptr) << "handlers still see the old item";
    });

    int updates = 0;
    const auto updateToken = DragGame::OnDragUpdate.Add(*recorder, [&](DragGame_Child* c) {
        EXPECT_EQ(c, &dress);
        ++updates;
    });
    Press({-3, 0});
    EXPECT_TRUE(game->pressed);
    EXPECT_EQ(game->hit(), &dress);
    EXPECT_EQ(dress.currentState, State::drag);
    DragTo({3, 1}, 30);
    Run(60);  // let the item catch up with the pointer
    Release();
    // The press frame gives 1 update, the drag 30 and the wait 60, so 91 in all. The frame of the
    // release adds none.
    EXPECT_EQ(updates, 1 + 30 + 60) << "one update in every frame the button is held";
    DragGame::OnDragUpdate.Remove(updateToken);
    EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Dress)", "OnHoldedChildChanged(Slot_Dress,none,Dress)",
                                      "OnDropCorrect(Dress,Slot_Dress)"}));
    EXPECT_EQ(stateSeen, State::dropCorrect);
    EXPECT_EQ(partsSeen, 1);
    EXPECT_FALSE(game->pressed);
    EXPECT_EQ(game->hit(), nullptr);
    EXPECT_TRUE(dress.placed);
    EXPECT_EQ(slot.currentHoldedChild.Get(), &dress);
    EXPECT_TRUE(slot.isParentTaken);
    EXPECT_EQ(dress.currentParentHoldMe.Get(), &slot);
    EXPECT_TRUE(Log::Contains("CheckIsClickCorrect"));
    EXPECT_TRUE(Log::Contains("CheckIsDropCorrect"));

    // The snap takes several frames after the release, so its completion line is the fourth one
    // and is missing from the check above.
    Run(120);
    ASSERT_EQ(recorder->lines.size(), 4u);
    EXPECT_EQ(recorder->lines.back(), "OnMoveToCorrectPlaceCompleted(Dress,Slot_Dress)");
    EXPECT_LE(Vector2::Distance(Vector2(dress.transform().position()), {3, 1}), 0.005f);
    DragGame_Parent::OnHoldedChildChanged.Remove(token);
}

// Slot_Hat does not contain Dress and the item has no target list of its own, so the drop is
// refused even though the item lies right over the target.
TEST_F(DragTest, WrongDropGlidesHomeAndStopsWithinTheReturnTolerance) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0}, 1);
    MakeTarget("Slot_Hat", {3, 0});
    Configure();
    Press({-3, 0});
    DragTo({3, 0}, 20);  // a target, but not a right one
    Run(40);
    Release();
    EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Dress)", "OnDropWrongOnePar(Dress)"}));
    EXPECT_EQ(dress.currentState, State::dropWrong);
    EXPECT_TRUE(dress.busyBack);
    EXPECT_FALSE(dress.placed);
    // Stops on the frame in which the return ends. The cap of 240 frames turns a return that does
    // not end into a failed check instead of an endless loop.
    for (int i = 0; i < 240 && dress.busyBack; ++i) Run(1);
    EXPECT_FALSE(dress.busyBack);
    EXPECT_EQ(recorder->lines.back(), "OnDropWrongAndMoveBackCompleted(Dress)");
    EXPECT_EQ(dress.currentState, State::defaultState);
    const float d = DistanceToHome(dress);
    EXPECT_LE(d, 0.05f);
    EXPECT_GT(d, 0.0f) << "the return is not snapped onto home";
    // Checked apart from the distance, which is measured in x and y and would not notice a change
    // of depth.
    EXPECT_EQ(dress.transform().position().z, 0);
}

// Two channels report a wrong drop, and the placed flag decides between them: with it set,
// OnDropWrong fires with a null target; in the test above, where it is clear, OnDropWrongOnePar
// fires.
TEST_F(DragTest, ReleaseOverNothingOfAPlacedItemFiresDropWrongWithNoTarget) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    dress.isAllowDragAgain = true;
    MakeTarget("Slot_Dress", {3, 0});
    Configure();
    Press({-3, 0});
    DragTo({3, 0}, 10);
    Run(60);
    Release();
    Run(120);
    // With isAllowDragAgain the finished snap leaves the item in defaultState, where other items
    // stay in dropCorrect. The rest of the test depends on this, hence the ASSERT.
    ASSERT_EQ(dress.currentState, State::defaultState) << "may be dragged again";
    // Drops the lines of the first drag, so the checks below see the second one alone.
    recorder->Clear();
    Press({3, 0});
    EXPECT_FALSE(dress.placed) << "picking up an item that may be dragged again clears placed";
    dress.placed = true;  // as if it were still seated
    // No target lies at this point, so the release hits nothing.
    DragTo({0, -3}, 10);
    Release();
    EXPECT_EQ(recorder->Of("OnDropWrong"), (Lines{"OnDropWrong(Dress,none)"}));
    EXPECT_TRUE(recorder->Of("OnDropWrongOnePar").empty());
}

// The guard counts from the last accepted attempt; an ignored one does not restart it.
TEST_F(DragTest, PressGuardIgnoresAttemptsWithinAFifthOfASecond) {
    // Times are in frames of 1/60 s: 6 frames are 0.1 s, inside the guard of 0.2 s, and 13 frames
    // are about 0.217 s, just past it.
    struct Case {
        const char* name;
        int framesBetween;  // between a first accepted attempt on empty space and the press
        int ignoredAttemptAt;  // frames after the first; -1: none
        bool picked;
    };
    const Case cases[] = {
        {"0.1 s later: ignored", 6, -1, false},
        {"0.22 s later: taken", 13, -1, true},
        {"an ignored attempt in between does not restart the guard", 13, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        DragGame_Child& dress = MakeItem("Dress", {-3, 0});
        Configure();
        // The item's box ends at y = 0.5, so this attempt touches nothing and still starts the
        // guard.
        PointAt({0, 3});
        game->ManualMouseDown();  // accepted, hits nothing
        // Starts at 1 because Press runs the last frame itself: for 6 the loop runs 5 frames and
        // Press the sixth.
        for (int f = 1; f < c.framesBetween; ++f) {
            Run(1);
            // With the attempt at frame 6 and the press at frame 13, a restarted guard would have
            // run for just 7 frames, about 0.117 s, and the press would be refused.
            if (f == c.ignoredAttemptAt) game->ManualMouseDown();
        }
        Press({-3, 0});
        EXPECT_EQ(dress.currentState == State::drag, c.picked);
    }
}

// Bottom covers x from -0.5 to 0.5 and Top from -0.3 to 0.7, so the press at x = 0.1 lies in both
// boxes. Orders 1 and 7 make Top the one drawn above.
TEST_F(DragTest, OverlappingItemsTheTopmostDrawnPassingTheFiltersIsTaken) {
    struct Case {
        const char* name;
        DragGameType type;
        std::string onlyName;
        bool topOnPanel;
        const char* expected;  // name of the dragged item, or "none"
    };
    const Case cases[] = {
        {"topmost wins", DragGameType::getAnyByCompareNames, "", false, "Top"},
        {"a refused top item does not block the one below", DragGameType::getOnlyOneByName, "Bottom", false, "Bottom"},
        {"an item on a panel first under the pointer stops the press step", DragGameType::getAnyByCompareNames, "",
         true, "none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FreshEngine();
        MakeItem("Bottom", {0, 0}, 1);
        DragGame_Child& top = MakeItem("Top", {0.2f, 0}, 7);
        // A panel item ends the whole search when it is the first one under the pointer, so Bottom
        // is not tried and nothing is dragged.
        top.isItemOnPanel = c.topOnPanel;
        if (c.onlyName.empty()) game->OverrideLevelParams(5, c.type);
        else game->OverrideLevelParams(5, c.type, c.onlyName);
        // The game is started here without Configure, so the quarter second that outlasts the
        // press guard has to be run by hand.
        Run(15);
        Press({0.1f, 0});
        EXPECT_EQ(NameOf(game->hit()), c.expected);
    }
}

// Both targets sit at the same point and both are in the item's own list, so the sorting order, 2
// against 4, is what decides.
TEST_F(DragTest, OverlappingTargetsTheTopmostDrawnRightOneTakesTheItem) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    DragGame_Parent& low = MakeTarget("Dress_Low", {3, 0}, 2);
    DragGame_Parent& high = MakeTarget("Dress_High", {3, 0}, 4);
    dress.SetTargetParents({&low, &high});
    Configure();
    Press({-3, 0});
    DragTo({3, 0}, 10);
    Run(60);
    Release();
    EXPECT_EQ(high.currentHoldedChild.Get(), &dress);
    EXPECT_EQ(low.currentHoldedChild.Get(), nullptr);
}

// Sprites drawn by children rank their object, so an item whose picture is on a child still
// lies above an item drawn lower.
TEST_F(DragTest, AnItemDrawnByAChildSpriteRanksByThatSprite) {
    // Order 5 lies below the child picture's 9. A ranking that looked at the pressed object alone
    // would find no sprite on Drawn.
    MakeItem("Plain", {0, 0}, 5);
    SceneObject& holder = engine().CreateObject("Drawn");
    holder.AddComponent<BoxCollider2D>();
    engine().CreateObject("Picture", &holder.transform()).AddComponent<SpriteRenderer>().sortingOrder = 9;
    // Added after the collider and the child sprite, so both exist when the item component starts.
    holder.AddComponent<DragGame_Child>();
    Configure();
    Press({0, 0});
    EXPECT_EQ(NameOf(game->hit()), "Drawn");
}

// Item and target share one spot, so a release without any movement is already a correct drop. The
// item's order 3 lies above the target's 0.
TEST_F(DragTest, PressAndReleaseInOneFrameIsANormalRelease) {
    for (bool sameFrame : {true, false}) {
        SCOPED_TRACE(sameFrame ? "a tap within one frame" : "down and up between two samples");
        FreshEngine();
        DragGame_Child& dress = MakeItem("Dress", {2, 0}, 3);
        DragGame_Parent& slot = MakeTarget("Slot_Dress", {2, 0}, 0);
        Configure();
        PointAt({2, 0});
        if (sameFrame) {
            InputBackend::Tap();
            Run(1);
        } else {
            // Both changes are made before a frame runs, so reading just the current button state
            // would miss the press. The expected lines show that press and release are both still
            // handled.
            InputBackend::SetPointerDown(true);
            InputBackend::SetPointerDown(false);
            Run(2);
        }
        EXPECT_EQ(slot.currentHoldedChild.Get(), &dress);
        EXPECT_FALSE(game->pressed);
        EXPECT_EQ(recorder->lines, (Lines{"OnDragStartedOnePar(Dress)", "OnHoldedChildChanged(Slot_Dress,none,Dress)",
                                          "OnDropCorrect(Dress,Slot_Dress)"}));
    }
}

// The button sits on the item's own object, so the press would start a drag if the button did not
// stop it first.
TEST_F(DragTest, UiButtonUnderThePointerStopsThePress) {
    DragGame_Child& dress = MakeItem("Dress", {0, 0});
    dress.sceneObject().AddComponent<UIButton>();
    Configure();
    Press({0, 0});
    EXPECT_EQ(dress.currentState, State::defaultState);
    EXPECT_TRUE(Log::Contains("Нажали на UI кнопку, прерываем draggame"));
}

TEST_F(DragTest, PressOnAPlacedItemReportsDropCorrectClick) {
    DragGame_Child& dress = MakeItem("Dress", {0, 0});
    Configure();
    // Puts the item in its placed state without a drag or a target. The press must then give a
    // click line and no drag start.
    dress.SetState(State::dropCorrect, nullptr);
    Press({0, 0});
    // The press step only looks at the item; the handler refuses it and reports the click.
    EXPECT_EQ(recorder->lines, (Lines{"OnDropCorrectClick(Dress)"}));
}

// Runs the overloads of OverrideLevelParams with fitting and unfitting types. An unfitting type is
// still stored and the game still starts; the logged error is what tells the two apart.
TEST_F(DragTest, ConfigurationFormsAcceptTheirTypeOrLogTheirError) {
    using T = DragGameType;
    DragGame_Parent& slot = MakeTarget("Slot", {3, 0});
    DragGame_Child& item = MakeItem("Item", {0, 0});
    const std::vector<Ref<DragGame_Parent>> targets{&slot};
    const std::vector<Ref<DragGame_Child>> items{&item};
    // The calls are held as lambdas because the overloads take different arguments. They capture
    // the lists above by reference, which outlive the loop.
    struct Case {
        const char* name;
        std::function<void()> call;
        T type;
        const char* error;  // nullptr: accepted
    };
    const std::vector<Case> cases = {
        {"count and type", [&] { game->OverrideLevelParams(3, T::getAnyByCompareNames); }, T::getAnyByCompareNames, nullptr},
        {"count and type, wrong", [&] { game->OverrideLevelParams(3, T::hardSetChildrenAndParents); },
         T::hardSetChildrenAndParents, "Неправильно заданы параметры драгалки"},
        {"by name", [&] { game->OverrideLevelParams(3, T::getOnlyOneByName, "Item"); }, T::getOnlyOneByName, nullptr},
        {"by name given compare names", [&] { game->OverrideLevelParams(3, T::getAnyByCompareNames, "Item"); },
         T::getAnyByCompareNames, "INCORRECT SET PARAMS! NEED -- DragGameType.getOnlyOneByName"},
        {"by name, other type", [&] { game->OverrideLevelParams(3, T::hardSetChildrenParentFromChildList, "Item"); },
         T::hardSetChildrenParentFromChildList, "Неправильно заданы параметры драгалки"},
        {"targets", [&] { game->OverrideLevelParams(3, targets, T::getAnyAndHardSetTargetParent); },
         T::getAnyAndHardSetTargetParent, nullptr},
        {"targets, wrong", [&] { game->OverrideLevelParams(3, targets, T::getAnyByCompareNames); },
         T::getAnyByCompareNames, "Неправильно задан старт драгалки"},
        {"items and targets", [&] { game->OverrideLevelParams(3, items, targets, T::hardSetChildrenAndParents); },
         T::hardSetChildrenAndParents, nullptr},
        {"items and targets, wrong", [&] { game->OverrideLevelParams(3, items, targets, T::getOnlyOneByName); },
         T::getOnlyOneByName, "Неправильно задан старт драгалки"},
        {"items", [&] { game->OverrideLevelParams(3, items, T::hardSetChildrenParentFromChildList); },
         T::hardSetChildrenParentFromChildList, nullptr},
        {"items, empty list", [&] { game->OverrideLevelParams(3, std::vector<Ref<DragGame_Child>>{}, T::hardSetChildrenParentFromChildList); },
         T::hardSetChildrenParentFromChildList, "Ошибка! Лист пустой!"},
        {"items, wrong", [&] { game->OverrideLevelParams(3, items, T::getAnyByCompareNames); }, T::getAnyByCompareNames,
         "Неправильно задан старт драгалки"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearHistory();
        // Resets what the previous case set, so a true flag or a count of 3 must come from this
        // call.
        game->game = false;
        game->partsLeft = 0;
        c.call();
        EXPECT_EQ(game->currentDragGameType, c.type);
        EXPECT_TRUE(game->game) << "every form starts the game";
        if (c.error) {
            EXPECT_EQ(Log::Count(LogLevel::Error, c.error), 1);
        } else {
            EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
            // The part count is checked for accepted forms alone; nothing is promised here about
            // its value after an error.
            EXPECT_EQ(game->partsLeft, 3);
        }
    }
}

// Checks which items a press may pick up under a given configuration. The scene has no targets, so
// a picked item goes back home and can be pressed there again in the next case.
TEST_F(DragTest, PressTestByType) {
    using T = DragGameType;
    DragGame_Child& item = MakeItem("Item", {0, 0});
    DragGame_Child& other = MakeItem("Other", {3, 0});
    const std::vector<Ref<DragGame_Child>> items{&item};
    struct Case {
        const char* name;
        std::function<void()> configure;
        bool itemPicked, otherPicked;
    };
    const std::vector<Case> cases = {
        {"compare names: every item", [&] { game->OverrideLevelParams(3, T::getAnyByCompareNames); }, true, true},
        {"only one by name", [&] { game->OverrideLevelParams(3, T::getOnlyOneByName, "Item"); }, true, false},
        {"hard-set targets: none", [&] { game->OverrideLevelParams(3, std::vector<Ref<DragGame_Parent>>{}, T::getAnyAndHardSetTargetParent); },
         false, false},
        {"item list", [&] { game->OverrideLevelParams(3, items, T::hardSetChildrenParentFromChildList); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.configure();
        Run(15);
        for (auto [who, expected] : {std::pair{&item, c.itemPicked}, std::pair{&other, c.otherPicked}}) {
            // Aims at the item's home and not at its current position, which may still be slightly
            // off after a return.
            Press(Vector2(who->defaultPosition->position()));
            EXPECT_EQ(who->currentState == State::drag, expected) << who->name();
            Release();
            for (int i = 0; i < 200 && who->busyBack; ++i) Run(1);
            // Lets the press guard run out, so a refused press in the next round is due to the
            // configuration and not to timing.
            Run(15);
        }
    }
}

// Calls the drop test directly, with no pointer or frames involved. A target can pass through the
// item's own list, the engine's list or its name, and the cases add these sources one after
// another, so their order matters.
TEST_F(DragTest, DropTestRules) {
    DragGame_Child& item = MakeItem("Hat", {0, 0});
    DragGame_Parent& own = MakeTarget("Own", {3, 0});
    DragGame_Parent& engineWide = MakeTarget("Wide", {3, 2});
    DragGame_Parent& named = MakeTarget("Slot_Hat_1", {3, 4});
    DragGame_Parent& otherCase = MakeTarget("Slot_hat_2", {3, -2});
    game->OverrideLevelParams(1, DragGameType::getAnyByCompareNames);
    EXPECT_TRUE(game->CheckIsDropCorrect(&named, &item));
    EXPECT_FALSE(game->CheckIsDropCorrect(&otherCase, &item)) << "names compare case-sensitively";
    // Own does not contain Hat and is not yet in the item's list, so no rule accepts it.
    EXPECT_FALSE(game->CheckIsDropCorrect(&own, &item));
    EXPECT_FALSE(game->CheckIsDropCorrect(nullptr, &item));
    item.SetTargetParents({&own});
    EXPECT_TRUE(game->CheckIsDropCorrect(&own, &item));
    EXPECT_TRUE(game->CheckIsDropCorrect(&named, &item)) << "a miss in the own list falls through to the name rule";
    // Wide passes through the engine's list alone: its name does not match and the item does not
    // list it.
    game->OverrideLevelParams(1, std::vector<Ref<DragGame_Parent>>{&engineWide}, DragGameType::getAnyAndHardSetTargetParent);
    EXPECT_TRUE(game->CheckIsDropCorrect(&engineWide, &item));
    own.isParentTaken = true;
    EXPECT_FALSE(game->CheckIsDropCorrect(&own, &item)) << "a taken target refuses";
    // With multiple use allowed, the drop test itself clears the taken flag, so the check of the
    // flag must come after the call.
    game->SwitchAllowMultipleParentUse(true);
    EXPECT_TRUE(game->CheckIsDropCorrect(&own, &item));
    EXPECT_FALSE(own.isParentTaken) << "the test marks the target free";
    // The same target passed by its name earlier; this type switches the name rule off.
    game->OverrideLevelParams(1, std::vector<Ref<DragGame_Child>>{&item}, DragGameType::hardSetChildrenParentFromChildList);
    EXPECT_FALSE(game->CheckIsDropCorrect(&named, &item)) << "only the own list counts";
}

// The slot's name contains both Dress and Dress2, so the name rule accepts both items and the
// taken flag alone can refuse the second.
TEST_F(DragTest, TakenTargetSendsASecondItemHome) {
    DragGame_Child& first = MakeItem("Dress", {-3, 0});
    DragGame_Child& second = MakeItem("Dress2", {-3, 2});
    DragGame_Parent& slot = MakeTarget("Slot_Dress_Dress2", {3, 0});
    Configure();
    for (DragGame_Child* item : {&first, &second}) {
        Press(Vector2(item->transform().position()));
        DragTo({3, 0}, 10);
        Run(60);
        Release();
        // Twenty frames outlast the press guard before the next item, yet end before the second
        // item is home. Once home, its state would read defaultState and the last check would
        // fail.
        Run(20);
    }
    EXPECT_EQ(slot.currentHoldedChild.Get(), &first);
    EXPECT_EQ(second.currentState, State::dropWrong);
}

// The drop and the end of the game are separate frames: the first lowers the count to 0 with the
// game still running, the next one clears the flag.
TEST_F(DragTest, GameFinishesOnTheFrameAfterTheLastDropAndTheSnapStillArrives) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    MakeTarget("Slot_Dress", {3, 0});
    Configure(1);
    Press({-3, 0});
    DragTo({3, 0}, 10);
    Run(60);
    InputBackend::SetPointerDown(false);
    Run(1);
    EXPECT_EQ(game->partsLeft, 0);
    EXPECT_TRUE(game->game);
    EXPECT_TRUE(recorder->Of("OnGameFinished").empty());
    Run(1);
    EXPECT_FALSE(game->game);
    // Long enough to show that the finish fires once and that the snap still completes after the
    // game has ended.
    Run(200);
    EXPECT_EQ(recorder->Of("OnGameFinished").size(), 1u);
    EXPECT_EQ(recorder->Of("OnMoveToCorrectPlaceCompleted").size(), 1u);
    EXPECT_EQ(dress.currentState, State::dropCorrect);
}

TEST_F(DragTest, SnapSpeedScalesTheMotionAndDestroyedItemEndsSilently) {
    float distanceAfter[2];
    for (int k = 0; k < 2; ++k) {
        FreshEngine();
        DragGame_Child& dress = MakeItem("Dress", {-3, 0});
        dress.speedMoveToCorrectPlace = k == 0 ? 1.0f : 2.0f;
        // A width of 14 around x = 3 covers -4 to 10, so the item at x = -3 is already over the
        // target and needs no drag.
        MakeTarget("Slot_Dress", {3, 0}, 0, {14, 4});
        Configure();
        Press({-3, 0});
        Release();  // released over the (large) target, far from its centre
        Run(10);
        // Measured while both snaps are still running. If f were 0.1, ten frames would leave about
        // 0.35 of the way, and twice that fraction about 0.11, well under the 0.6 allowed below.
        distanceAfter[k] = Vector2::Distance(Vector2(dress.transform().position()), {3, 0});
    }
    // Fraction steps: after n frames the remaining distance is (1 - f)^n; twice the fraction
    // shrinks it faster.
    EXPECT_LT(distanceAfter[1], distanceAfter[0] * 0.6f);

    // The item of the second round, ten frames into its snap, so destroying it interrupts a motion
    // that has not yet reported its end.
    DragGame_Child& dress = *FindObjectOfType<DragGame_Child>();
    Destroy(&dress.sceneObject());
    Run(200);
    EXPECT_TRUE(recorder->Of("OnMoveToCorrectPlaceCompleted").empty());
}

TEST_F(DragTest, DropOnAnyPointTargetRestsWhereTheItemWasReleased) {
    DragGame_Child& dress = MakeItem("Dress", {-3, 0});
    DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 0}, 0, {4, 4});
    slot.currentParentUseType = DragGame_Parent::ParentUseType::useAnyDropColliderPosition;
    Configure();
    Press({-3, 0});
    DragTo({4, 1}, 10);
    Run(80);
    Release();
    // Must hold before the next lines use the resting point.
    ASSERT_TRUE(slot.tempHolderDropPos);
    EXPECT_EQ(slot.tempHolderDropPos->sceneObject().name, "TempPos");
    EXPECT_EQ(slot.tempHolderDropPos->parent(), &slot.transform());
    Run(200);
    EXPECT_LE(Vector2::Distance(Vector2(dress.transform().position()), {4, 1}), 0.01f);
    // Another 1800 frames, or 30 s. With the 200 already run, the time since the release is safely
    // past the limit.
    Run(60 * 30);
    EXPECT_FALSE(slot.tempHolderDropPos) << "the resting point is removed after 30 seconds";
}

// The pair starts as plain objects with colliders. The debug start has to add the item and target
// components itself and begin a game of 100 parts.
TEST_F(DragTest, DebugStartMakesItemsAndTargetsOfThePairs) {
    SceneObject& from = engine().CreateObject("Shoe");
    from.transform().SetPosition({-2, 0});
    from.AddComponent<BoxCollider2D>();
    SceneObject& to = engine().CreateObject("Slot_Shoe");
    to.transform().SetPosition({2, 0});
    to.AddComponent<BoxCollider2D>();
    SceneObject& obj = engine().CreateObject("DebugGame");
    // Kept inactive while the component is added, so the debug flag and the pairs are set before
    // it starts.
    obj.SetActive(false);
    DragGame& debug = obj.AddComponent<DragGame>();
    debug.isDebug = true;
    debug.mas_DragDebug.push_back({&from, &to});
    // Switches off the fixture's own engine, so the debug one is the only engine running.
    game->sceneObject().SetActive(false);
    obj.SetActive(true);
    Run(1);
    ASSERT_NE(from.GetComponent<DragGame_Child>(), nullptr);
    ASSERT_NE(to.GetComponent<DragGame_Parent>(), nullptr);
    EXPECT_TRUE(debug.game);
    EXPECT_EQ(debug.partsLeft, 100);
}

// Sends back on request: the level director takes clothes off this way.
TEST_F(DragTest, SendingAPlacedItemBackClearsTheTargetButNotItsTakenFlag) {
    // The two calls differ in the state they leave during the way back: dropWrong for the
    // simulated wrong drop, defaultState for the direct return.
    for (bool immediateState : {false, true}) {
        SCOPED_TRACE(immediateState ? "ReturnBackChildElement" : "SimulateDropWrongAndMoveBack");
        FreshEngine();
        DragGame_Child& dress = MakeItem("Dress", {-3, 0});
        DragGame_Parent& slot = MakeTarget("Slot_Dress", {3, 0});
        Configure();
        Press({-3, 0});
        DragTo({3, 0}, 10);
        Run(60);
        Release();
        // Lets the snap finish first, so the way back starts from a resting item.
        Run(200);
        ASSERT_EQ(dress.currentState, State::dropCorrect);
        recorder->Clear();
        if (immediateState) game->ReturnBackChildElement(&dress);
        else game->SimulateDropWrongAndMoveBack(&dress);
        EXPECT_TRUE(recorder->lines.empty()) << "no channel at the start";
        EXPECT_TRUE(dress.busyBack);
        EXPECT_FALSE(dress.placed);
        EXPECT_EQ(dress.currentState, immediateState ? State::defaultState : State::dropWrong);
        EXPECT_EQ(slot.currentHoldedChild.Get(), nullptr);
        // The slot holds nothing but still counts as taken, and the item still points to it. Code
        // that relies on the flag will refuse a new drop here until the flag is cleared.
        EXPECT_TRUE(slot.isParentTaken);
        EXPECT_EQ(dress.currentParentHoldMe.Get(), &slot);
        Run(240);
        EXPECT_EQ(recorder->Of("OnDropWrongAndMoveBackCompleted"), (Lines{"OnDropWrongAndMoveBackCompleted(Dress)"}));
        EXPECT_TRUE(recorder->Of("OnDropWrongOnePar").empty());
        EXPECT_LE(DistanceToHome(dress), 0.05f);
    }
}

TEST_F(DragTest, IdleHintFiresEveryPeriodAndRestartsAfterAPlacement) {
    std::vector<std::pair<char, float>> fired;
    const auto t1 = DragGame::OnHelperFirst.Add(*recorder, [&] { fired.push_back({'1', Time::time()}); });
    const auto t2 = DragGame::OnHelperSecond.Add(*recorder, [&] { fired.push_back({'2', Time::time()}); });
    MakeItem("Dress", {-1, 0});
    MakeTarget("Slot_Dress", {1, 0});
    game->OverrideLevelParams(5, DragGameType::getAnyByCompareNames);
    // Read straight after the start, because the idle timer runs from there. Configure would add
    // 15 frames, or 0.25 s, far beyond the tolerance of 0.02.
    const float start = Time::time();
    // Eleven seconds cover the hints at 5 s and 10 s but not the next one at 15 s.
    Run(60 * 11);
    ASSERT_EQ(fired.size(), 2u);
    EXPECT_EQ(fired[0].first, '1');
    EXPECT_NEAR(fired[0].second - start, 5.0f, 0.02f);
    EXPECT_EQ(fired[1].first, '2');
    EXPECT_NEAR(fired[1].second - start, 10.0f, 0.02f);

    fired.clear();
    Press({-1, 0});
    DragTo({1, 0}, 30);
    InputBackend::SetPointerDown(false);
    Run(1);
    // About 11.53 s after the start: 11 s of waiting and 32 frames of dragging. Without a restart
    // the next hint would come 3.47 s later, at 15 s, instead of after 5 s.
    const float placedAt = Time::time();
    Run(60 * 6);
    ASSERT_FALSE(fired.empty());
    EXPECT_EQ(fired[0].first, '1');
    EXPECT_NEAR(fired[0].second - placedAt, 5.0f, 0.02f);

    // A finished game hears nothing more once the timer wakes up.
    game->game = false;
    fired.clear();
    // Longer than two periods, so a timer that was still firing would show up.
    Run(60 * 12);
    EXPECT_TRUE(fired.empty());
    DragGame::OnHelperFirst.Remove(t1);
    DragGame::OnHelperSecond.Remove(t2);
}

TEST_F(DragTest, HelperDelayChangesFromTheNextWaitOn) {
    std::vector<float> firsts;
    const auto t = DragGame::OnHelperFirst.Add(*recorder, [&] { firsts.push_back(Time::time()); });
    game->OverrideLevelParams(5, DragGameType::getAnyByCompareNames);
    const float start = Time::time();
    Run(60);
    // Called 1 s into a wait of 5 s. The first hint still comes at 5 s, the second at 7 s and the
    // next first at 9 s, which gives the gap of 4 s.
    game->OverrideHelperDelay(2);
    Run(60 * 10);
    ASSERT_GE(firsts.size(), 2u);
    EXPECT_NEAR(firsts[0] - start, 5.0f, 0.02f) << "the running wait keeps its period";
    EXPECT_NEAR(firsts[1] - firsts[0], 4.0f, 0.02f) << "then two waits of 2 s per pair";
    DragGame::OnHelperFirst.Remove(t);
}

}  // namespace
