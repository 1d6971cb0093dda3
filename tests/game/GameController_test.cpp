#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "economy/Superchance.h"
#include "game/UndoHistory.h"
#include "platform/data/Prefs.h"
#include "support/GameSceneSupport.h"
#include "ui/ButtonDecTypeSelect.h"
#include "ui/ButtonNextLevel.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

// Writes the drag engine's channels of one drop into the shared timeline; made before the level
// director, so it hears each channel first.
class DropTimeline : public Component {
public:
    // Borrowed, and written through without a null check, so it must be set before the first drag.
    // SetUp assigns it in the same statement that creates the component.
    std::vector<std::string>* timeline = nullptr;
    void OnEnable() override {
        DragGame::OnDragStartedOnePar.Add(this, &DropTimeline::Started);
        DragGame_Parent::OnHoldedChildChanged.Add(this, &DropTimeline::Holded);
        DragGame::OnDropCorrect.Add(this, &DropTimeline::Correct);
        DragGame::OnMoveToCorrectPlaceCompleted.Add(this, &DropTimeline::Arrived);
    }
    // Mirrors OnEnable channel by channel. The channels are static and outlive this component, so
    // a subscription must not stay behind when it goes.
    void OnDisable() override {
        DragGame::OnDragStartedOnePar.Remove(this, &DropTimeline::Started);
        DragGame_Parent::OnHoldedChildChanged.Remove(this, &DropTimeline::Holded);
        DragGame::OnDropCorrect.Remove(this, &DropTimeline::Correct);
        DragGame::OnMoveToCorrectPlaceCompleted.Remove(this, &DropTimeline::Arrived);
    }

private:
    void Started(DragGame_Child* c) { timeline->push_back("OnDragStartedOnePar(" + NameOf(c) + ")"); }
    // The slot comes first, then the child it held before and the child it holds now. An empty
    // slot reports "none" as the old child; a second hat on the head slot gives
    // "Slot_Head,Head_1,Head_2".
    void Holded(DragGame_Parent* p, DragGame_Child* o, DragGame_Child* n) {
        timeline->push_back("OnHoldedChildChanged(" + NameOf(p) + "," + NameOf(o) + "," + NameOf(n) + ")");
    }
    void Correct(DragGame_Child* c, DragGame_Parent* p) { timeline->push_back("OnDropCorrect(" + NameOf(c) + "," + NameOf(p) + ")"); }
    void Arrived(DragGame_Child* c, DragGame_Parent* p) {
        timeline->push_back("OnMoveToCorrectPlaceCompleted(" + NameOf(c) + "," + NameOf(p) + ")");
    }
};

// A bonus target that remembers where it was hit.
class HitTarget : public Superchance {
public:
    // World points in the order of the hits; the size doubles as the number of presses that got
    // through.
    std::vector<Vector2> hits;
    void Hit(Vector2 point) override { hits.push_back(point); }
};

// One character with four slots and five items, two of them hats that compete for the head slot.
// The pointers below are borrowed from the engine, and each test gets its own fixture object, so
// no outfit is carried over.
class GameControllerTest : public GameSceneTest {
protected:
    // The base goes first because the engine it sets up is used right after. Items start at
    // negative x and slots are given positive x, so an item at home cannot be mistaken for one in
    // its slot.
    void SetUp() override {
        GameSceneTest::SetUp();
        engine().CreateObject("Timeline").AddComponent<DropTimeline>().timeline = &timeline;
        character = &MakeCharacter("Character1", {{DecType::Body, {2, 1.5f}},
                                                  {DecType::Pants, {2, -1.5f}},
                                                  {DecType::BodyDress, {4, 0}},
                                                  {DecType::Head, {4, 2.5f}}});
        body = &MakeDecor("Body_1", DecType::Body, {-3, 1.5f});
        pants = &MakeDecor("Pants_1", DecType::Pants, {-3, -1.5f});
        dress = &MakeDecor("BodyDress_1", DecType::BodyDress, {-4.5f, 0});
        hat1 = &MakeDecor("Head_1", DecType::Head, {-5.5f, 2.5f});
        hat2 = &MakeDecor("Head_2", DecType::Head, {-5.5f, -2.5f});
        menuItems = &MakePanel("MenuItems");
        mainPanel = &MakePanel("MainPanel", DecType::NONE, true);
        hairPanel = &MakePanel("Panel_Hair", DecType::Hair);
        levelPanel = &MakeLevelPanel();
    }
    // The managers and the director last, as in the scenes: they collect the scene on creation.
    void StartLevel() {
        // The director is added after the two managers, so both exist by the time it is created.
        // What a test adds to or removes from the scene has to be done before this call.
        SceneObject& o = engine().CreateObject("GameController");
        o.AddComponent<ProgressController>();
        o.AddComponent<PanelAlignController>();
        director = &o.AddComponent<GameController>();
        Run(15);  // the level starts; the drag engine's press guard runs out
    }
    // A whole drop from press to rest. It presses where the item is now, not at its home, so it
    // also works for an item that has been moved before.
    void DropOn(DecorItem& item, DecType slot) {
        Press(Vector2(item.transform().position()));
        DragTo(SlotAt(slot), 10);
        Release();
        Run(90);  // the snap arrives; anything sent home glides back
    }
    // Finds the slot by its object name, "Slot_" plus the name of the kind. The result is used
    // unchecked, so ask only for a kind whose slot exists: one of the four from SetUp.
    Vector2 SlotAt(DecType slot) const {
        return Vector2(character->sceneObject().FindChild("Slot_" + DecTypeName(slot))->transform().position());
    }
    // Keeps the order of the character's own list, so the tests also check the order in which
    // things were put on. A null entry becomes "none" and fails the comparison instead of
    // crashing.
    std::vector<std::string> Worn() const {
        std::vector<std::string> out;
        for (const auto& d : character->list_decorItem) out.push_back(d ? d->name() : "none");
        return out;
    }
    // Home again: the return glide ends within its tolerance of the home marker.
    bool AtHome(const DecorItem& item) const { return !item.dgc->busyBack && DistanceToHome(*item.dgc) < 0.06f; }
    // Reads the outfit back from the character's file, not from memory, so a change that was made
    // but not yet written does not show here. One test relies on that to look at the file in the
    // middle of a snap.
    std::vector<std::string> Saved() const {
        std::vector<std::string> out;
        for (const auto& c : JsonData::LoadFile<CharacterSavedParams>(tempDir().string() + "/Characters/Character1").list_Clothes)
            out.push_back(c.clothName);
        return out;
    }
    // Holds the key for one frame and lets a second frame see it released. The key state is
    // static, so a key left down would carry over into the next press.
    void KeyDown(KeyCode key) {
        InputBackend::SetKeyDown(key, true);
        Run(1);
        InputBackend::SetKeyDown(key, false);
        Run(1);
    }

    Character* character = nullptr;
    DecorItem *body = nullptr, *pants = nullptr, *dress = nullptr, *hat1 = nullptr, *hat2 = nullptr;
    PanelAlign *menuItems = nullptr, *mainPanel = nullptr, *hairPanel = nullptr;
    PanelLevelCompleted* levelPanel = nullptr;
    GameController* director = nullptr;
};

TEST_F(GameControllerTest, StartConfiguresEverySlotForItsOwnKindAndShowsTheTwoPanels) {
    StartLevel();
    EXPECT_EQ(GameController::instance.Get(), director);
    EXPECT_EQ(director->character.Get(), character);
    // Every DecorItem of the scene, slot targets included.
    EXPECT_EQ(director->list_allItems.size(), 9u);
    EXPECT_EQ(game->partsLeft, 1);
    EXPECT_EQ(game->currentDragGameType, DragGameType::hardSetChildrenParentFromChildList);
    EXPECT_EQ(game->list_targetChilds.size(), 5u);
    // An item has a single target, the slot of its own kind. Two hats may share Slot_Head, but a
    // dress has no way to be accepted by Slot_Body.
    ASSERT_EQ(dress->dgc->list_TargetParents.size(), 1u);
    EXPECT_EQ(dress->dgc->list_TargetParents[0]->name(), "Slot_BodyDress");
    ASSERT_EQ(hat2->dgc->list_TargetParents.size(), 1u);
    EXPECT_EQ(hat2->dgc->list_TargetParents[0]->name(), "Slot_Head");
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_TRUE(Shown(*mainPanel));
    EXPECT_FALSE(Shown(*hairPanel));
    EXPECT_EQ(GameController::currentGameState, GameState::GameGoing);
}

TEST_F(GameControllerTest, OneDropRunsItsRoadInOrderAndSavesTheOutfit) {
    StartLevel();
    timeline.clear();
    DropOn(*dress, DecType::BodyDress);
    // The timeline's listener was added before the director, so an event's line comes before the
    // sound it causes: OnDropCorrect, then "sound:wear". The save comes last, after the snap has
    // arrived, not at the release.
    EXPECT_THAT(timeline, ElementsAre("OnDragStartedOnePar(BodyDress_1)", "sound:drag_Start",
                                      "OnHoldedChildChanged(Slot_BodyDress,none,BodyDress_1)",
                                      "OnDropCorrect(BodyDress_1,Slot_BodyDress)", "sound:wear",
                                      "OnMoveToCorrectPlaceCompleted(BodyDress_1,Slot_BodyDress)", "saved"));
    EXPECT_TRUE(Log::Contains("<color=black>Message</color>"));
    EXPECT_THAT(Worn(), ElementsAre("BodyDress_1"));
    EXPECT_THAT(Saved(), ElementsAre("BodyDress_1"));
    // Configured again inside the drop: the engine still needs one drop, so the level goes on.
    EXPECT_EQ(game->partsLeft, 1);
    EXPECT_TRUE(game->game);
    EXPECT_LT(Vector2::Distance(Vector2(dress->transform().position()), SlotAt(DecType::BodyDress)), 0.01f);
}

TEST_F(GameControllerTest, ADropOnAnotherKindsSlotGoesHome) {
    StartLevel();
    DropOn(*dress, DecType::Body);
    EXPECT_TRUE(Worn().empty());
    EXPECT_TRUE(AtHome(*dress));
}

// A dress excludes both body and pants, and either of these excludes the dress. The second half
// goes the other way round, one piece at a time.
TEST_F(GameControllerTest, ADressTakesOffBodyAndPantsAndEitherTakesOffTheDress) {
    StartLevel();
    DropOn(*body, DecType::Body);
    DropOn(*pants, DecType::Pants);
    EXPECT_THAT(Worn(), ElementsAre("Body_1", "Pants_1"));
    DropOn(*dress, DecType::BodyDress);
    EXPECT_THAT(Worn(), ElementsAre("BodyDress_1"));
    EXPECT_TRUE(AtHome(*body));
    EXPECT_TRUE(AtHome(*pants));
    EXPECT_THAT(Saved(), ElementsAre("BodyDress_1"));

    // Pants push the dress off, but the body that the dress had replaced does not come back: the
    // outfit is Pants_1 alone.
    DropOn(*pants, DecType::Pants);
    EXPECT_THAT(Worn(), ElementsAre("Pants_1"));
    EXPECT_TRUE(AtHome(*dress));
    DropOn(*dress, DecType::BodyDress);
    DropOn(*body, DecType::Body);
    EXPECT_THAT(Worn(), ElementsAre("Body_1"));
    EXPECT_TRUE(AtHome(*dress));
}

TEST_F(GameControllerTest, ASecondHatOnTheHeadSlotSendsTheFirstHome) {
    StartLevel();
    DropOn(*hat1, DecType::Head);
    EXPECT_THAT(Worn(), ElementsAre("Head_1"));
    timeline.clear();
    DropOn(*hat2, DecType::Head);
    // Entry 2 is the slot change: entries 0 and 1 are the drag start and its sound. The first hat
    // is named as the old child, which shows it was still held when the second one landed.
    EXPECT_EQ(timeline.at(2), "OnHoldedChildChanged(Slot_Head,Head_1,Head_2)");
    EXPECT_THAT(Worn(), ElementsAre("Head_2"));
    EXPECT_TRUE(AtHome(*hat1));
    EXPECT_THAT(Saved(), ElementsAre("Head_2"));
}

// A locked item the child cannot afford fits no slot: its drop sends it home and nothing else
// happens, whatever it would have taken off or replaced. Once bought, the rules apply.
TEST_F(GameControllerTest, AnUnboughtItemGoesHomeAndWhatIsWornStaysWornAndSaved) {
    ChargeableUI& dressPrice = dress->sceneObject().AddComponent<ChargeableUI>();
    dressPrice.price = 40;
    ChargeableUI& hatPrice = hat2->sceneObject().AddComponent<ChargeableUI>();
    hatPrice.price = 40;
    StartLevel();
    DropOn(*body, DecType::Body);
    DropOn(*pants, DecType::Pants);
    DropOn(*hat1, DecType::Head);
    ASSERT_THAT(Saved(), ElementsAre("Body_1", "Pants_1", "Head_1"));
    struct Case {
        DecorItem* item;
        DecType slot;
    };
    for (const Case c : {Case{dress, DecType::BodyDress}, Case{hat2, DecType::Head}}) {
        SCOPED_TRACE(c.item->name());
        timeline.clear();
        DropOn(*c.item, c.slot);
        EXPECT_THAT(timeline, ElementsAre("OnDragStartedOnePar(" + c.item->name() + ")", "sound:drag_Start"));
        EXPECT_TRUE(AtHome(*c.item));
        EXPECT_THAT(Worn(), ElementsAre("Body_1", "Pants_1", "Head_1"));
        EXPECT_THAT(Saved(), ElementsAre("Body_1", "Pants_1", "Head_1"));
        for (DecorItem* worn : {body, pants, hat1}) EXPECT_FALSE(AtHome(*worn)) << worn->name();
    }

    // Bought (the flag of this scene and item): the dress takes off the body and the trousers.
    Prefs::SetInt(SceneManager::ActiveSceneName() + "BodyDress_1", 1);
    DropOn(*dress, DecType::BodyDress);
    EXPECT_LT(Vector2::Distance(Vector2(dress->transform().position()), SlotAt(DecType::BodyDress)), 0.01f);
    EXPECT_TRUE(AtHome(*body));
    EXPECT_TRUE(AtHome(*pants));
    EXPECT_THAT(Saved(), ElementsAre("Head_1", "BodyDress_1"));
}

// Leaving the scene while the snap is still on its way saves what its arrival would have.
TEST_F(GameControllerTest, LeavingDuringASnapSavesTheOutfitItWouldHaveSaved) {
    ChargeableUI& price = dress->sceneObject().AddComponent<ChargeableUI>();
    price.price = 40;
    StartLevel();
    DropOn(*hat1, DecType::Head);
    auto dropAndLeave = [&](DecorItem& item, DecType slot) {
        Press(Vector2(item.transform().position()));
        DragTo(SlotAt(slot), 10);
        Release();
        Run(2);
        const std::vector<std::string> before = Saved();
        director->sceneObject().SetActive(false);  // as the scene goes
        director->sceneObject().SetActive(true);
        return before;
    };
    EXPECT_THAT(dropAndLeave(*body, DecType::Body), ElementsAre("Head_1"));  // the snap had not arrived
    EXPECT_THAT(Saved(), ElementsAre("Head_1", "Body_1"));
    Run(90);
    // The locked dress is not bought: it goes home, the body stays on.
    dropAndLeave(*dress, DecType::BodyDress);
    EXPECT_THAT(Saved(), ElementsAre("Head_1", "Body_1"));
}

// A quit (window closed, "quit" in a script) half a second after a drop: the snap has not arrived.
TEST_F(GameControllerTest, AQuitSavesWhatTheSnapStillOnItsWayWouldHaveSaved) {
    StartLevel();
    DropOn(*hat1, DecType::Head);
    Press(Vector2(body->transform().position()));
    DragTo(SlotAt(DecType::Body), 10);
    Release();
    Run(2);
    ASSERT_THAT(Saved(), ElementsAre("Head_1"));
    engine().Quit();
    EXPECT_THAT(Saved(), ElementsAre("Head_1", "Body_1"));
}

// Entering the scene again: the saved outfit is back on as the drops had left it, with no snap and
// no sound, and the next drop adds to it (or replaces a restored item, as a drop would).
TEST_F(GameControllerTest, EnteringTheSceneAgainPutsTheSavedOutfitBackAndADropAddsToIt) {
    CharacterSavedParams saved;
    saved.list_Clothes = {{"Body_1"}, {"Head_1"}};
    ASSERT_TRUE(JsonData::Save(tempDir().string() + "/Characters/Character1", saved));
    timeline.clear();
    StartLevel();
    EXPECT_THAT(Worn(), ElementsAre("Body_1", "Head_1"));
    for (const auto& [item, slot] : {std::pair{body, DecType::Body}, std::pair{hat1, DecType::Head}}) {
        SCOPED_TRACE(item->name());
        DragGame_Parent* target = character->sceneObject().FindChild("Slot_" + DecTypeName(slot))->GetComponent<DragGame_Parent>();
        EXPECT_EQ(target->currentHoldedChild.Get(), item->dgc.Get());
        EXPECT_EQ(item->dgc->currentState, Quorvin::DragGame_Child_State::dropCorrect);
        EXPECT_EQ(item->dgc->currentParentHoldMe.Get(), target);
        EXPECT_TRUE(item->dgc->placed);
        EXPECT_FALSE(item->dgc->ieCurrentMover.IsRunning());
        EXPECT_EQ(item->transform().parent(), &character->transform());
        EXPECT_LT(Vector2::Distance(Vector2(item->transform().position()), SlotAt(slot)), 0.01f);
    }
    // Put back, not dropped: no drop announced, no chime, nothing written.
    for (const std::string& line : timeline) {
        EXPECT_EQ(line.find("OnDropCorrect"), std::string::npos) << line;
        EXPECT_NE(line, "sound:wear");
        EXPECT_NE(line, "saved");
    }

    DropOn(*pants, DecType::Pants);
    EXPECT_THAT(Saved(), ElementsAre("Body_1", "Head_1", "Pants_1"));
    DropOn(*hat2, DecType::Head);
    EXPECT_TRUE(AtHome(*hat1));
    EXPECT_THAT(Saved(), ElementsAre("Body_1", "Pants_1", "Head_2"));
    // The restored body is worn like a dropped one: the dress takes it off.
    DropOn(*dress, DecType::BodyDress);
    EXPECT_TRUE(AtHome(*body));
    EXPECT_THAT(Saved(), ElementsAre("Head_2", "BodyDress_1"));
}

TEST_F(GameControllerTest, AnOutfitPutBackSkipsNamesTheSceneLacksLockedItemsAndRepeats) {
    dress->sceneObject().AddComponent<ChargeableUI>().price = 40;
    CharacterSavedParams saved;
    saved.list_Clothes = {{"Ghost_9"}, {"BodyDress_1"}, {"Head_1"}, {"Head_1"}};
    ASSERT_TRUE(JsonData::Save(tempDir().string() + "/Characters/Character1", saved));
    StartLevel();
    EXPECT_THAT(Worn(), ElementsAre("Head_1"));
    EXPECT_TRUE(AtHome(*dress));
    EXPECT_EQ(dress->dgc->currentState, Quorvin::DragGame_Child_State::defaultState);
    // The name no item answers to is said once; the locked dress is no fault of the file.
    EXPECT_EQ(Log::Count(LogLevel::Error, "are no item of \"Character1\" and are not worn: \"Ghost_9\""), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "BodyDress_1"), 0);
}

TEST_F(GameControllerTest, TheLevelEndsAfterSixtySecondsAndTheNextLevelRaisesTheNumber) {
    MakeButton<ButtonNextLevel>("ButtonNextLevel", {0, -200});
    StartLevel();
    const float dt = 0.25f;
    // 4 * 59 - 1 = 235 frames of 0.25 s are 58.75 s; with the short frames of StartLevel the level
    // is still under its 60 s. Eight more frames add 2 s and carry it past the end.
    Run(4 * 59 - 1, dt);
    EXPECT_EQ(GameController::currentGameState, GameState::GameGoing);
    EXPECT_FALSE(levelPanel->PanelObj->activeSelf());
    Run(4 * 2, dt);
    EXPECT_EQ(GameController::currentGameState, GameState::Paused);
    EXPECT_TRUE(levelPanel->PanelObj->activeSelf());
    EXPECT_EQ(TextOf(levelPanel->sceneObject(), "TextLevel"), "Level: 0");
    EXPECT_EQ(TextOf(levelPanel->sceneObject(), "TextCoinsCollected"), "0 Collected!");
    EXPECT_EQ(Log::Count(LogLevel::Info, "Log_level_up"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "Log_earn_virtual_currency"), 1);
    // The drag engine is not stopped by the end of the level.
    EXPECT_TRUE(game->game);

    ClickScreen({0, -200});
    EXPECT_EQ(ProgressController::CurrentLevel(), 1);
    EXPECT_EQ(GameController::currentGameState, GameState::GameGoing);
    Run(15);
    EXPECT_FALSE(levelPanel->PanelObj->activeSelf());

    // 244 frames are 61 s, so the second level gets a full countdown of its own after the button,
    // and the caption now shows the raised number.
    Run(4 * 61, dt);
    EXPECT_EQ(GameController::currentGameState, GameState::Paused);
    EXPECT_EQ(TextOf(levelPanel->sceneObject(), "TextLevel"), "Level: 1");
    ProgressController::currentLevelCollectedCoins = 7;  // what the wallet would have counted
    // Fires the end by hand while the level is already over. The caption must take the new count
    // of 7, so it is written afresh at each end.
    ProgressController::OnTimeEnded.Invoke();
    EXPECT_EQ(TextOf(levelPanel->sceneObject(), "TextCoinsCollected"), "7 Collected!");
}

// The number goes up by one until it reaches the largest int and then stays there, since one more
// would overflow a signed int. 41 gives 42, the largest value gives itself, and -1 gives 0.
TEST_F(GameControllerTest, TheNextLevelStopsAtTheLastLevelNumberInsteadOfWrapping) {
    StartLevel();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case { int stored; int next; };
    const Case cases[] = {{0, 1}, {41, 42}, {kMax - 1, kMax}, {kMax, kMax}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        ProgressController::SetCurrentLevel(c.stored);
        ButtonNextLevel::OnNext.Invoke();
        EXPECT_EQ(ProgressController::CurrentLevel(), c.next);
    }
}

TEST_F(GameControllerTest, BonusTargetPressesCountOnlyWhileTheLevelRuns) {
    SceneObject& bonus = engine().CreateObject("BonusTarget");
    bonus.transform().SetPosition({0, -2.5f});
    bonus.AddComponent<BoxCollider2D>();
    HitTarget& target = bonus.AddComponent<HitTarget>();
    StartLevel();
    // Pressed off the target's centre at (0, -2.5) on purpose: getting (0.2, -2.4) back proves
    // that the press point is passed on and not the target's position.
    Click({0.2f, -2.4f});
    ASSERT_EQ(target.hits.size(), 1u);
    EXPECT_NEAR(target.hits[0].x, 0.2f, 1e-3f);
    EXPECT_NEAR(target.hits[0].y, -2.4f, 1e-3f);
    Click({3, 3});  // beside the target
    EXPECT_EQ(target.hits.size(), 1u);

    ProgressController::OnTimeEnded.Invoke();
    // The centre of the target, which would surely count in a running level; the number of hits
    // must stay at 1.
    Click({0, -2.5f});
    EXPECT_EQ(target.hits.size(), 1u);
}

TEST_F(GameControllerTest, ASlotButtonHidesTheOtherPanelsAndShowsItsSlotsPanel) {
    PanelAlign& colors = MakePanel("Colors");
    StartLevel();
    // Opened by hand first, or the check that it gets hidden would pass without anything having
    // happened.
    colors.ShowPanel();
    ButtonDecTypeSelect::OnButtonDecTypeSelect.Invoke(DecType::Hair, nullptr);
    EXPECT_TRUE(Shown(*hairPanel));
    EXPECT_FALSE(Shown(colors));
    EXPECT_TRUE(Shown(*menuItems));
    EXPECT_TRUE(Shown(*mainPanel));  // never hidden
}

TEST_F(GameControllerTest, KeysAAndZAnswerOnlyWithTheDeveloperOption) {
    StartLevel();
    // A stored level gives Z something to delete. With the option off it must still be 3; with it
    // on the key is gone altogether, not set to 0.
    Prefs::SetInt("CurrentLevel", 3);
    GameController::useDeveloperKeys = false;
    KeyDown(KeyCode::A);
    KeyDown(KeyCode::Z);
    EXPECT_FALSE(Shown(*hairPanel));
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
    EXPECT_FALSE(Log::Contains("KeyCode.A"));

    GameController::useDeveloperKeys = true;
    KeyDown(KeyCode::A);
    EXPECT_TRUE(Log::Contains("<color=black>KeyCode.A)</color>"));
    EXPECT_TRUE(Shown(*hairPanel));
    KeyDown(KeyCode::Z);
    EXPECT_TRUE(Log::Contains("<color=black>KeyCode.Z</color>"));
    EXPECT_FALSE(Prefs::HasKey("CurrentLevel"));
}

// Takes away both the body item and its slot, so that kind is missing from the scene entirely. The
// start then logs one error and stops before it shows the two panels that a normal start shows.
TEST_F(GameControllerTest, WithoutABodyItemTheConfigurationFailsAndNoPanelIsShown) {
    Destroy(body->sceneObject());
    Destroy(character->sceneObject().FindChild("Slot_Body"));
    // Gives the engine a frame to remove the destroyed objects before the director collects the
    // scene.
    Run(1);
    StartLevel();
    EXPECT_EQ(Log::Count(LogLevel::Error, "Какой-то косяк со списком детишек \n"), 1);
    EXPECT_FALSE(Shown(*menuItems));
    EXPECT_FALSE(Shown(*mainPanel));
}

}  // namespace

// The dice over many seeds: only owned items (free or bought), at most one per slot, a dress or
// separates but never both, every slot with an owned item filled, worn as saved; both a dress and
// separates come up. An unbought top and hat, and the items of a slot whose strip is locked, never.
TEST_F(GameControllerTest, ASurpriseOutfitHonoursTheSlotRulesAndUsesOnlyOwnedItems) {
    DecorItem& lockedTop = MakeDecor("Body_2", DecType::Body, {-6, 1.5f});
    lockedTop.sceneObject().AddComponent<ChargeableUI>().price = 40;
    hat2->sceneObject().AddComponent<ChargeableUI>().price = 40;
    DecorItem& pants2 = MakeDecor("Pants_2", DecType::Pants, {-6, -1.5f});
    DecorItem& hair = MakeDecor("Hair_1", DecType::Hair, {-6, 3});
    SceneObject& hairOpener = engine().CreateObject("Button_Hair");
    hairOpener.AddComponent<ButtonDecTypeSelect>().curDecType = DecType::Hair;
    hairOpener.AddComponent<ChargeableUI>().price = 25;
    // Bought since: the second trousers are the child's.
    Prefs::SetInt(SceneManager::ActiveSceneName() + "Pants_2", 1);
    pants2.sceneObject().AddComponent<ChargeableUI>().price = 20;
    StartLevel();
    int dresses = 0, separates = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Random::Seed(seed);
        director->DressSurprise();
        Run(40);
        const std::vector<std::string> worn = Worn();
        EXPECT_EQ(Saved(), worn);
        std::vector<DecType> slots;
        for (const auto& item : character->list_decorItem) slots.push_back(item->curDecType);
        for (DecType slot : slots) EXPECT_EQ(std::count(slots.begin(), slots.end(), slot), 1) << DecTypeName(slot);
        for (const char* never : {"Body_2", "Head_2", "Hair_1"})
            EXPECT_EQ(std::count(worn.begin(), worn.end(), never), 0) << never;
        EXPECT_EQ(std::count(worn.begin(), worn.end(), "Head_1"), 1);
        const bool dress = std::count(slots.begin(), slots.end(), DecType::BodyDress) == 1;
        const bool top = std::count(slots.begin(), slots.end(), DecType::Body) == 1;
        const bool trousers = std::count(slots.begin(), slots.end(), DecType::Pants) == 1;
        EXPECT_TRUE(dress ? !top && !trousers : top && trousers) << ::testing::PrintToString(worn);
        dresses += dress;
        separates += !dress;
    }
    EXPECT_GT(dresses, 20);
    EXPECT_GT(separates, 20);
    (void)hair;
}

// Undo takes a surprise outfit back as one change, and the outfit before it is saved again;
// a drop, a replacement by a dress and the bin are taken back in turn, newest first.
TEST_F(GameControllerTest, UndoTakesBackEachOutfitChangeNewestFirstAndSavesIt) {
    engine().CreateObject("History").AddComponent<UndoHistory>();
    StartLevel();
    UndoHistory* undo = UndoHistory::instance.Get();
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->Undo());
    DropOn(*body, DecType::Body);
    DropOn(*pants, DecType::Pants);
    DropOn(*dress, DecType::BodyDress);
    character->RemoveAllItems();
    Run(90);
    Random::Seed(3);
    director->DressSurprise();
    Run(40);
    ASSERT_FALSE(Worn().empty());
    const std::vector<std::vector<std::string>> back = {{}, {"BodyDress_1"}, {"Body_1", "Pants_1"}, {"Body_1"}, {}};
    for (const auto& want : back) {
        SCOPED_TRACE(::testing::PrintToString(want));
        EXPECT_TRUE(undo->Undo());
        Run(90);
        EXPECT_EQ(Worn(), want);
        EXPECT_EQ(Saved(), want);
        for (DecorItem* item : {body, pants, dress})
            EXPECT_EQ(AtHome(*item), std::find(want.begin(), want.end(), item->name()) == want.end()) << item->name();
    }
    EXPECT_FALSE(undo->Undo());
    EXPECT_TRUE(undo->Empty());
}
