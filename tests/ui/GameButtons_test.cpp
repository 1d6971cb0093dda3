/*
 * Clicks the game's concrete buttons at screen positions and checks what they set off: a message
 * on a static channel, a scene load, a panel shown or hidden, or worn items sent home.
 * ButtonChannels subscribes to three channels and turns their messages into text lines, so a test
 * can compare content, order and number at once. The tests build the panels, characters or
 * controllers that their buttons work on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/BackgroundItem.h"
#include "localisation/TextTranslator.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "services/ManagerGoogle.h"
#include "support/GameSceneSupport.h"
#include "ui/ButtonBackground.h"
#include "ui/ButtonCancelWatchRewardedVideo.h"
#include "ui/ButtonDecTypeSelect.h"
#include "ui/ButtonMenu.h"
#include "ui/ButtonNextLevel.h"
#include "ui/ButtonShowBackgrounds.h"
#include "ui/ButtonTrash.h"
#include "ui/ButtonWatchRewardedVideo.h"
#include "ui/PanelRewardedVideo.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// What the buttons publish, as "Channel(args)" lines.
class ButtonChannels : public Component {
public:
    std::vector<std::string> lines;
    // The channels are static and outlive this component, so OnDisable takes back each handler
    // added here. Disabling the component also gives a test a channel without this listener.
    void OnEnable() override {
        ButtonBackground::OnBGSelect.Add(this, &ButtonChannels::BGSelect);
        ButtonDecTypeSelect::OnButtonDecTypeSelect.Add(this, &ButtonChannels::DecType_);
        ButtonNextLevel::OnNext.Add(this, &ButtonChannels::Next);
    }
    void OnDisable() override {
        ButtonBackground::OnBGSelect.Remove(this, &ButtonChannels::BGSelect);
        ButtonDecTypeSelect::OnButtonDecTypeSelect.Remove(this, &ButtonChannels::DecType_);
        ButtonNextLevel::OnNext.Remove(this, &ButtonChannels::Next);
    }

private:
    void BGSelect(BackgroundItem* b) { lines.push_back("OnBGSelect(" + NameOf(b) + ")"); }
    void DecType_(DecType t, ButtonBase* b) { lines.push_back("OnButtonDecTypeSelect(" + DecTypeName(t) + "," + NameOf(b) + ")"); }
    void Next() { lines.push_back("OnNext()"); }
};

class GameButtonsTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        SceneManager::ReadBuildList();
        channels = &engine().CreateObject("Channels").AddComponent<ButtonChannels>();
    }
    // The rewarded-video offer with its body and message.
    PanelRewardedVideo& MakeVideoPanel() {
        // The objects are built for loading and activated last, so body and message are already in
        // place when the panel starts up and looks for them.
        SceneObject& panel = engine().CreateObjectForLoading("PanelRewardedVideo", nullptr);
        SceneObject& body = engine().CreateObjectForLoading("PanelRewardedVideo_Obj", &panel.transform());
        engine().CreateObjectForLoading("TextMessage", &body.transform()).AddComponent<UIText>();
        PanelRewardedVideo& p = panel.AddComponent<PanelRewardedVideo>();
        engine().ActivateLoaded(panel);
        return p;
    }
    ButtonChannels* channels = nullptr;
};

TEST_F(GameButtonsTest, PricedButtonsPublishOnlyWhenTheirItemIsPurchased) {
    SceneObject& bgObj = engine().CreateObject("BG_2");
    BackgroundItem& bg = bgObj.AddComponent<BackgroundItem>();
    ButtonBackground& bgButton = MakeButton<ButtonBackground>("ButtonBackground_2", {-200, 0});
    bgButton.backgroundItem = &bg;
    ButtonDecTypeSelect& slotButton = MakeButton<ButtonDecTypeSelect>("Button_Neck", {200, 0});
    slotButton.curDecType = DecType::Neck;

    struct Case {
        const char* what;
        bool free;
        bool boughtBefore;
        bool boughtByThePress;  // the wallet answering the press's purchase attempt
        bool publishes;
    };
    const Case cases[] = {
        {"free", true, false, false, true},
        {"locked and not affordable", false, false, false, false},
        {"locked and affordable: bought in the same press", false, false, true, true},
        {"bought before", false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Purchases are kept in Prefs and the buttons are shared by the cases, so a key left from
        // an earlier case would make a locked button count as bought.
        Prefs::DeleteAll();
        channels->lines.clear();
        for (ButtonBase* b : std::vector<ButtonBase*>{&bgButton, &slotButton}) {
            // The old price component must be gone before a new one is added, or the button could
            // still find the one set up for the case before. The frame lets the destruction take
            // effect.
            if (Chargeable* old = b->GetComponent<Chargeable>()) {
                Destroy(old);
                Run(1);
            }
            ChargeableUI& price = b->sceneObject().AddComponent<ChargeableUI>();
            price.price = 30;
            price.isPurchasedByDefault = c.free;
            // The purchase key is the active scene's name with the button's object name joined
            // directly to it: in a scene "Map", "Button_Neck" would give "MapButton_Neck". A value
            // of 1 marks the item as bought.
            const std::string key = SceneManager::ActiveSceneName() + b->name();
            if (c.boughtBefore) Prefs::SetInt(key, 1);
            // OnButtonClick is raised before the button's own action, so the key is already set
            // when that action asks whether the item is purchased, and the same press publishes.
            if (c.boughtByThePress) b->OnButtonClick.Add(price, [key](ButtonBase&) { Prefs::SetInt(key, 1); });
        }
        ClickScreen({-200, 0});
        ClickScreen({200, 0});
        if (c.publishes) {
            EXPECT_EQ(channels->lines, (std::vector<std::string>{"OnBGSelect(BG_2)", "OnButtonDecTypeSelect(Neck,Button_Neck)"}));
        } else {
            EXPECT_TRUE(channels->lines.empty());
        }
    }
}

TEST_F(GameButtonsTest, APricedButtonWithoutAChargeableSaysSoAndPublishesNothing) {
    MakeButton<ButtonBackground>("ButtonBackground_1", {0, 0});
    ClickScreen({0, 0});
    EXPECT_TRUE(channels->lines.empty());
    EXPECT_TRUE(Log::Contains("ButtonBackground: no Chargeable on this object"));
}

TEST_F(GameButtonsTest, NextLevelPublishesOncePerShowingListenedOrNot) {
    ButtonNextLevel& next = MakeButton<ButtonNextLevel>("ButtonNextLevel", {0, 0});
    // The level-complete panel hides its body, the button with it, and shows it at the next end.
    auto showAgain = [&] {
        next.sceneObject().SetActive(false);
        Run(1);
        next.sceneObject().SetActive(true);
        Run(1);
    };
    // With the recorder off, this click leaves no line. Showing the button again then allows one
    // message, so the two clicks that follow leave one line, and the next showing brings the total
    // to two.
    channels->SetEnabled(false);
    ClickScreen({0, 0});
    EXPECT_TRUE(channels->lines.empty());
    channels->SetEnabled(true);
    showAgain();
    ClickScreen({0, 0});
    ClickScreen({0, 0});  // the double tap while the panel hides
    EXPECT_EQ(channels->lines, (std::vector<std::string>{"OnNext()"}));
    showAgain();
    ClickScreen({0, 0});
    EXPECT_EQ(channels->lines, (std::vector<std::string>{"OnNext()", "OnNext()"}));
}

TEST_F(GameButtonsTest, MenuLoadsTheMapAtOnceWhateverTheLevel) {
    MakeButton<ButtonMenu>("ButtonMenu", {0, 0});
    GameController::currentGameState = GameState::Paused;
    ClickScreen({0, 0});
    EXPECT_EQ(SceneManager::ActiveSceneName(), "Map");
    // An empty list of background loads, together with the changed scene name, shows that the load
    // was made directly and not queued.
    EXPECT_TRUE(SceneManager::BackgroundLoads().empty());
}

TEST_F(GameButtonsTest, WatchingAVideoSaysLoadingWithOrWithoutAnAdManager) {
    PanelRewardedVideo& panel = MakeVideoPanel();
    MakeButton<ButtonWatchRewardedVideo>("ButtonWatchVideo", {0, 0});
    MakeButton<ButtonCancelWatchRewardedVideo>("ButtonCloseVideo", {200, 0});
    panel.ShowHide(true);
    // The pass without an ad manager comes first, since the ManagerGoogle added in the second pass
    // stays in the scene.
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds);
        // Puts another text back, so the second pass cannot succeed on the "loading" left by the
        // first.
        panel.SetText("offer");
        if (withAds) engine().CreateObject("ManagerGoogle").AddComponent<ManagerGoogle>();
        ClickScreen({0, 0});
        EXPECT_EQ(TextOf(panel.sceneObject(), "TextMessage"), TextTranslator::Translate("loading"));
    }
    EXPECT_TRUE(panel.PanelObj->activeSelf());
    ClickScreen({200, 0});
    // 15 frames at 60 per second are 0.25 s, enough for the 0.2 s that a closing panel stays
    // visible.
    Run(15);
    EXPECT_FALSE(panel.PanelObj->activeSelf());
}

TEST_F(GameButtonsTest, TrashSendsEveryWornItemHome) {
    Character& character = MakeCharacter("Character1", {{DecType::Body, {3, 0}}});
    DecorItem& body = MakeDecor("Body_1", DecType::Body, {-3, 0});
    SceneObject& o = engine().CreateObject("GameController");
    o.AddComponent<ProgressController>();
    o.AddComponent<PanelAlignController>();
    o.AddComponent<GameController>();
    MakeButton<ButtonTrash>("ButtonTrash", {0, 300});
    Run(15);
    Press({-3, 0});
    DragTo({3, 0}, 10);
    Release();
    Run(60);
    // Without a worn item the empty list after the click would prove nothing, so the test stops
    // here unless the drag has put exactly one on.
    ASSERT_EQ(character.list_decorItem.size(), 1u);
    ClickScreen({0, 300});
    EXPECT_TRUE(character.list_decorItem.empty());
    Run(90);
    EXPECT_LT(DistanceToHome(*body.dgc), 0.06f);
}

TEST_F(GameButtonsTest, ShowBackgroundsSlidesTheBackgroundPanelIn) {
    PanelAlign& backgrounds = MakePanel("Backrounds");
    // The controller takes its list of panels once, when it is created, so the panel has to exist
    // before it.
    engine().CreateObject("Panels").AddComponent<PanelAlignController>();
    MakeButton<ButtonShowBackgrounds>("ButtonShowBackgrounds", {0, 0});
    ClickScreen({0, 0});
    EXPECT_TRUE(Shown(backgrounds));
}

}  // namespace
