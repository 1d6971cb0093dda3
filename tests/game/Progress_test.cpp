#include <gtest/gtest.h>

#include <string>

#include "economy/MoneyController.h"
#include "game/ProgressController.h"
#include "game/Progressbar.h"
#include "game/TextCounter.h"
#include "localisation/TextTranslator.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/render/Animator.h"
#include "platform/ui/UiTestSupport.h"
#include "toolkit/ModalWindows.h"

namespace dressup {
namespace {

class ProgressTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);  // the captions' words come from the text assets
        Canvas& canvas = MakeCanvas("Canvas");
        SceneObject& barObj = engine().CreateObjectForLoading("ProgressBar", &canvas.transform());
        barObj.AddComponent<RectTransform>();
        SceneObject& fill = engine().CreateObjectForLoading("ImageProgressbar", &barObj.transform());
        fill.AddComponent<RectTransform>();
        fill.AddComponent<UIImage>();
        fill.transform().SetLocalScale({0, 0.5f, 2});
        bar = &barObj.AddComponent<Progressbar>();
        engine().ActivateLoaded(barObj);
        level = &MakeCaption<TextLevel>("LevelLabel", canvas);
        coins = &MakeCaption<TextMoney>("MoneyLabel", canvas);
        progress = &engine().CreateObject("GameController").AddComponent<ProgressController>();
        ended = std::make_shared<int>(0);
    }
    template <class T>
    T& MakeCaption(const std::string& name, Canvas& canvas) {
        SceneObject& o = engine().CreateObject(name, &canvas.transform());
        o.AddComponent<RectTransform>();
        o.AddComponent<UIText>();
        o.AddComponent<Animator>();
        return o.AddComponent<T>();
    }
    void ListenForTheEnd() { ProgressController::OnTimeEnded.Add([e = ended] { ++*e; }); }
    float Fill() const { return bar->imageProgressbar->transform().localScale().x; }

    Progressbar* bar = nullptr;
    TextLevel* level = nullptr;
    TextMoney* coins = nullptr;
    ProgressController* progress = nullptr;
    std::shared_ptr<int> ended;
};

TEST_F(ProgressTest, WithoutAStoredLevelTheLevelIsZeroAndTheCaptionsShowTheStore) {
    Prefs::SetInt("money", 42);
    Run(1);
    EXPECT_EQ(ProgressController::CurrentLevel(), 0);
    EXPECT_EQ(level->text->text, "Level: 0");
    EXPECT_EQ(coins->text->text, "42");
    EXPECT_TRUE(level->anim->GetBool("Trigger"));
    ProgressController::SetCurrentLevel(3);
    progress->SetTimer(60);
    EXPECT_EQ(level->text->text, "Level: 3");
}

TEST_F(ProgressTest, TheLevelCaptionAndTheCoinsCollectedSpeakTheChosenLanguage) {
    struct Case {
        const char* language;
        const char* level;
        const char* collected;
    };
    const Case cases[] = {{"English", "Level: 3", "45 Collected!"},
                          {"Russian", "Уровень: 3", "Собрано: 45!"},
                          {"Spanish", "Nivel: 3", "¡Has ganado 45!"},
                          {"Portuguese", "Nível: 3", "Você ganhou 45!"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Prefs::SetString("languageManual", c.language);
        TextTranslator::ResetClassState();
        level->SetText("3");
        EXPECT_EQ(level->text->text, c.level);
        EXPECT_EQ(CaptionWith("coins_Collected", "45"), c.collected);
        // The coin balance is a bare number in every language.
        coins->SetText("45");
        EXPECT_EQ(coins->text->text, "45");
    }
}

TEST_F(ProgressTest, ASixtySecondCountdownFillsTheBarAndEndsExactlyOnce) {
    ListenForTheEnd();
    progress->SetTimer(60);
    // 1800 frames are 30 s, half of the 60.
    Run(1800);
    EXPECT_NEAR(Fill(), 0.5f, 0.01f);
    EXPECT_EQ(*ended, 0);
    Run(1800);  // the time left reaches about 0 here; the end comes on a later frame
    EXPECT_EQ(*ended, 0);
    Run(2);
    EXPECT_EQ(*ended, 1);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_FALSE(progress->isTimerEnabled());
    Run(120);
    EXPECT_EQ(*ended, 1);
    // The bar keeps its height and depth.
    EXPECT_FLOAT_EQ(bar->imageProgressbar->transform().localScale().y, 0.5f);
    EXPECT_FLOAT_EQ(bar->imageProgressbar->transform().localScale().z, 2.0f);
}

bool advertShowing = false;
bool AdvertShowing() { return advertShowing; }

TEST_F(ProgressTest, TheCountdownStandsStillWhileAnAdvertCoversTheScreenButNotUnderAWindow) {
    ModalWindows::AddCover("Advert", &AdvertShowing);
    SceneObject& window = engine().CreateObject("PanelRewardedVideo_Obj");
    ModalWindows::Add(window);
    progress->SetTimer(60);
    Run(60);
    const float before = progress->currentTimer();
    advertShowing = true;
    Run(180);
    advertShowing = false;
    EXPECT_FLOAT_EQ(progress->currentTimer(), before) << "3 s of advert took none of the level";
    Run(60);
    EXPECT_NEAR(progress->currentTimer(), before - 1, 0.02f);
    // A modal window over the game is play time: the offer must not stop the clock for ever.
    window.SetActive(true);
    Run(60);
    EXPECT_NEAR(progress->currentTimer(), before - 2, 0.02f);
}

TEST_F(ProgressTest, TheLastFrameMayOvershootButTheBarIsClamped) {
    ListenForTheEnd();
    progress->SetTimer(0.5f);
    // 0.5 - 0.4 - 0.4 leaves about -0.3, which unclamped would fill the bar to 1.6. The end is
    // still not raised on this frame but on the next.
    Run(1, 0.4f);
    Run(1, 0.4f);
    EXPECT_LT(progress->currentTimer(), 0.0f);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    EXPECT_EQ(*ended, 0);
    Run(1);
    EXPECT_EQ(*ended, 1);
    struct Case {
        float in, out;
    };
    for (const Case c : {Case{-0.5f, 0}, Case{0.25f, 0.25f}, Case{2, 1}}) {
        bar->SetProgress(c.in);
        EXPECT_FLOAT_EQ(Fill(), c.out) << c.in;
    }
}

// A length of zero gives no fraction to show, so the bar must keep the width 0 from SetUp.
TEST_F(ProgressTest, AZeroCountdownEndsOnItsFirstFrameWithoutTouchingTheBar) {
    ListenForTheEnd();
    progress->SetTimer(0);
    Run(1);
    EXPECT_EQ(*ended, 1);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
}

// The 30 frames run well past 0.1 s, yet the timer stays enabled: an end that nobody hears is held
// back, not lost.
TEST_F(ProgressTest, WithNoListenerTheCountdownWaitsForOne) {
    progress->SetTimer(0.1f);
    Run(30);
    EXPECT_TRUE(progress->isTimerEnabled());
    ListenForTheEnd();
    Run(1);
    EXPECT_EQ(*ended, 1);
    EXPECT_FALSE(progress->isTimerEnabled());
}

TEST_F(ProgressTest, TheLevelCountsEveryGainNotTheSpendingAndRestartsWithTheTimer) {
    progress->SetTimer(60);
    MoneyController::AddMoney(1);    // a bonus tap
    MoneyController::AddMoney(60);   // a rewarded video
    // Spending lowers the money, 61 - 30 = 31, but not the level's count, 1 + 60 = 61.
    MoneyController::RemoveMoney(30);
    EXPECT_EQ(ProgressController::currentLevelCollectedCoins, 61);
    EXPECT_EQ(coins->text->text, "31");
    progress->SetTimer(60);
    EXPECT_EQ(ProgressController::currentLevelCollectedCoins, 0);
}

}  // namespace
}  // namespace dressup
