/*
 * Tests the coin balance and the ways it changes: direct gains and spending, purchases, rewarded
 * videos, the developer key and bonus taps. The balance is kept in Prefs under "money" and changed
 * through static functions, which also refresh the caption, while gains alone are announced
 * through OnAddMoney. A failed purchase or an opened video fixes an offer of three times the
 * lowest unpaid price, and the reward later pays that offer. Tests with priced items make them
 * before MakeManagers, then run frames so that the simulated SDK can load, show and close its
 * video.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "economy/EconomySupport.h"
#include "economy/Superchance.h"
#include "platform/data/Files.h"
#include "platform/services/Input.h"

using namespace dressup;
using namespace dressup::test;

namespace {

// Adds a record of announced gains to the economy scene, plus helpers that step the simulated
// advert. Both helpers limit their number of frames, so a video that never loads or closes ends in
// a failed check and not in an endless loop.
class WalletTest : public EconomyTest {
protected:
    void SetUp() override {
        EconomyTest::SetUp();
        gains = std::make_shared<std::vector<int>>();
        MoneyController::OnAddMoney.Add([g = gains](int amount) { g->push_back(amount); });
    }
    // Runs until the simulated SDK has loaded the rewarded video.
    void WaitForVideo() {
        for (int i = 0; i < 60 && !ads->rewardBasedVideo->IsLoaded(); ++i) Run(1);
        ASSERT_TRUE(ads->rewardBasedVideo->IsLoaded());
    }
    // Shows the loaded video and runs until it has closed.
    void WatchVideo() {
        WaitForVideo();
        ads->ShowRewardBasedVideo();
        // The loop ends on the first matching line in the log history, so a second video in the
        // same test would need the history cleared first.
        for (int i = 0; i < 120 && !Log::Count(LogLevel::Info, "HandleRewardBasedVideoClosed"); ++i) Run(1);
    }
    std::shared_ptr<std::vector<int>> gains;
};

TEST_F(WalletTest, AnEmptyStoreHoldsNoCoinsAndAGainIsStoredShownAndAnnounced) {
    MakeManagers();
    EXPECT_EQ(MoneyController::Money(), 0);
    MoneyController::AddMoney(5);
    EXPECT_EQ(MoneyController::Money(), 5);
    // The caption is read without running a frame, so the change has to reach it within the
    // AddMoney call itself.
    EXPECT_EQ(money->text->text, "5");
    EXPECT_EQ(*gains, std::vector<int>{5});
    MoneyController::RemoveMoney(3);
    EXPECT_EQ(MoneyController::Money(), 2);
    EXPECT_EQ(money->text->text, "2");
    EXPECT_EQ(*gains, std::vector<int>{5}) << "spending announces nothing";
}

TEST_F(WalletTest, TheBalanceStopsAtTheEndsOfItsRangeInsteadOfWrapping) {
    MakeManagers();
    constexpr int kMax = std::numeric_limits<int>::max(), kMin = std::numeric_limits<int>::min();
    // One row is a stored balance, an optional gain, an optional spend and the balance expected
    // afterwards. A zero gain or spend means that the call is left out.
    struct Case { int stored; int gain; int spend; int balance; };
    const Case cases[] = {
        {kMax, 1, 0, kMax},           // an edited store, then a bonus tap
        {kMax - 1, 5, 0, kMax},
        {kMax, kMax, 0, kMax},
        {kMax - 10, 3, 0, kMax - 7},  // below the end: the plain sum
        {kMin, 0, 1, kMin},
        {kMin + 2, 0, 5, kMin},
        {0, 0, kMin, kMax},           // a negative price from broken data pays out, up to the end
        {kMin, kMin, 0, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " + " + std::to_string(c.gain) + " - " + std::to_string(c.spend));
        // The starting balance is written straight to the store, so it is not announced and can
        // lie at the very end of the range.
        Prefs::SetInt("money", c.stored);
        gains->clear();
        if (c.gain) MoneyController::AddMoney(c.gain);
        if (c.spend) MoneyController::RemoveMoney(c.spend);
        EXPECT_EQ(MoneyController::Money(), c.balance);
        EXPECT_EQ(money->text->text, std::to_string(c.balance));
        // The announcement carries the full gain even when the balance is cut off: from kMax - 1,
        // a gain of 5 adds only 1 coin, but 5 is announced.
        EXPECT_EQ(*gains, c.gain ? std::vector<int>{c.gain} : std::vector<int>{}) << "a gain is announced as earned";
    }
}

TEST_F(WalletTest, WithoutABalanceCaptionTheBalanceStillChanges) {
    Destroy(money->sceneObject());
    // The frame lets the caption's destruction finish before the gain. No wallet object exists in
    // this test either, so the static call has to work without both.
    Run(1);
    MoneyController::AddMoney(7);
    EXPECT_EQ(MoneyController::Money(), 7);
}

TEST_F(WalletTest, APurchaseWithExactlyThePriceBuysTheItemInOneCommit) {
    ChargeableUI& crown = MakePriced("Crown_2", 30);
    MakeManagers();
    // The balance equals the price, which pins the comparison as inclusive: 30 coins are enough
    // for an item costing 30.
    MoneyController::AddMoney(30);
    Run(1);
    Press(crown);
    EXPECT_EQ(MoneyController::Money(), 0);
    EXPECT_TRUE(crown.IsPurchased());
    EXPECT_FALSE(crown._ImageCoin->activeSelf());
    EXPECT_FALSE(OfferShown());
    // The sound is absent in the test, so the error naming it serves as proof that it was
    // requested, once per purchase.
    EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН purchase_2"), 1) << "the purchase sound was asked for";
    EXPECT_EQ(Log::Count(LogLevel::Info, "Log_spend_virtual_currency"), 1);
    // Nothing is on disk until the frame ends; then coins and flag land together.
    const std::string before = Files::ReadAllText(Prefs::FilePath()).value_or("");
    EXPECT_EQ(before.find("Game_Character1Crown_2"), std::string::npos);
    // The purchase is already visible in memory but still waits to be written, so a stop at this
    // point could not leave the coins spent without the item.
    EXPECT_TRUE(Prefs::HasPendingChanges());
    Run(1);
    const std::string after = Files::ReadAllText(Prefs::FilePath()).value_or("");
    EXPECT_NE(after.find("\"Game_Character1Crown_2\": 1"), std::string::npos) << after;
    EXPECT_NE(after.find("\"money\": 0"), std::string::npos) << after;
    // Bought: a second press asks nothing.
    Press(crown);
    EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН purchase_2"), 1);
}

TEST_F(WalletTest, OneCoinShortOpensTheOfferOfThreeTimesTheLowestUnpaidPrice) {
    ChargeableUI& dear = MakePriced("Crown_2", 30);
    // Bought before the holder is made, so its price of 10 must not count. The lowest unpaid price
    // is then 20 and the offer 60; counting the ring would give 30.
    MakePriced("Ring_1", 10, false).SetPurchased();
    MakePriced("Hat_3", 20);
    MakeManagers();
    MoneyController::AddMoney(29);
    Run(1);
    Press(dear);
    EXPECT_TRUE(OfferShown());
    EXPECT_EQ(OfferText(), "Not enough coins!\nWatch a video and get 60 coins!");
    // Despite its name, lowestPrice() returns the tripled offer, not the price of an item.
    EXPECT_EQ(wallet->lowestPrice(), 60);
    EXPECT_EQ(MoneyController::Money(), 29);
    EXPECT_FALSE(dear.IsPurchased());
    EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН purchase_2"), 0);
}

TEST_F(WalletTest, TheCoinWordAgreesWithTheNumberInEveryLanguage) {
    struct Case {
        const char* language;
        int n;
        const char* text;
    };
    // The Russian rows cover three word forms. The last digit picks the form, as in 21 and 33,
    // except that numbers ending in 11 or 12 take the third form, so 111 does not follow 1.
    const Case cases[] = {
        {"English", 1, "Watch a video and get 1 coin!"},
        {"English", 0, "Watch a video and get 0 coins!"},
        {"English", 21, "Watch a video and get 21 coins!"},
        {"Russian", 1, "Посмотри видео и получи 1 монетку!"},
        {"Russian", 3, "Посмотри видео и получи 3 монетки!"},
        {"Russian", 11, "Посмотри видео и получи 11 монеток!"},
        {"Russian", 12, "Посмотри видео и получи 12 монеток!"},
        {"Russian", 21, "Посмотри видео и получи 21 монетку!"},
        {"Russian", 33, "Посмотри видео и получи 33 монетки!"},
        {"Russian", 111, "Посмотри видео и получи 111 монеток!"},
        {"Russian", 0, "Посмотри видео и получи 0 монеток!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.n));
        // The translator's static state is cleared for each row, so the language of an earlier row
        // cannot decide this one.
        TextTranslator::ResetClassState();
        Prefs::SetString("languageManual", c.language);
        EXPECT_EQ(MoneyController::OfferText(c.n), c.text);
    }
    EXPECT_EQ(MoneyController::CoinsKey("Spanish", 1), "coins_one");
    EXPECT_EQ(MoneyController::CoinsKey("Portuguese", 4), "coins_many");
}

TEST_F(WalletTest, ARewardPaysTheOfferOfTheFailedPurchaseEvenAfterLaterPurchases) {
    ChargeableUI& dear = MakePriced("Crown_2", 30);
    ChargeableUI& cheap = MakePriced("Hat_3", 20);
    MakeManagers();
    Run(1);
    Press(dear);
    ASSERT_EQ(wallet->lowestPrice(), 60);
    cheap.SetPurchased();  // bought meanwhile: the lowest unpaid price is now 30
    // This counter is static and may carry a value from earlier tests, so it is zeroed before the
    // reward is added to it.
    ProgressController::currentLevelCollectedCoins = 0;
    SceneObject& progressObj = engine().CreateObject("Progress");
    progressObj.AddComponent<ProgressController>();
    WatchVideo();
    EXPECT_EQ(Log::Count(LogLevel::Info, "<color=red>REWARD</color>"), 1);
    // Working out the offer anew at this point would give 3 * 30 = 90, so 60 shows that the amount
    // was fixed when the purchase failed.
    EXPECT_EQ(MoneyController::Money(), 60) << "the advert's own amount (10) is not used";
    EXPECT_EQ(*gains, std::vector<int>{60});
    EXPECT_EQ(ProgressController::currentLevelCollectedCoins, 60);
    Run(15);
    EXPECT_FALSE(OfferShown()) << "the panel hides once the reward has arrived";
}

TEST_F(WalletTest, ARewardWithoutAFailedPurchasePaysThreeTimesTheLowestUnpaidPrice) {
    MakePriced("Crown_2", 30);
    MakePriced("Hat_3", 20);
    MakeManagers();
    Run(1);
    // No item was pressed, so the offer is worked out for the video itself: 3 * 20 = 60.
    WatchVideo();
    EXPECT_EQ(MoneyController::Money(), 60);
    EXPECT_EQ(wallet->lowestPrice(), 60);
}

// The child leaves the scene while the video plays (or goes on to the map, where there is no
// wallet): the coins of the offer the video was opened from arrive all the same, once, and are
// committed with that frame.
TEST_F(WalletTest, AVideoPaysTheOfferItOpenedWithEvenWhenTheSceneHasGoneMeanwhile) {
    MakePriced("Crown_2", 30);
    MakePriced("Hat_3", 20);
    MakeManagers();
    Run(1);
    WaitForVideo();
    ads->ShowRewardBasedVideo();
    Run(2);
    ASSERT_TRUE(Ads::IsCovering());
    EXPECT_EQ(wallet->lowestPrice(), 60) << "fixed as the video opened";
    // Both objects go while the advert is still up, so the payment cannot depend on either of them
    // being there when the reward arrives.
    Destroy(wallet->sceneObject());
    Destroy(videoPanel->sceneObject());
    for (int i = 0; i < 120 && !Log::Count(LogLevel::Info, "HandleRewardBasedVideoClosed"); ++i) Run(1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleRewardBasedVideoRewarded event received for 10 coins"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Info, "<color=red>REWARD</color>"), 1);
    EXPECT_EQ(MoneyController::Money(), 60);
    EXPECT_EQ(*gains, std::vector<int>{60});
    EXPECT_FALSE(Prefs::HasPendingChanges());
    EXPECT_NE(Files::ReadAllText(Prefs::FilePath()).value_or("").find("\"money\": 60"), std::string::npos);
    // Further frames give a second payment the chance to show itself.
    Run(60);
    EXPECT_EQ(MoneyController::Money(), 60) << "paid once";
}

TEST_F(WalletTest, AFailedVideoLoadPaysNothingAndTheNextPressAsksAgain) {
    // The test framework has already run SetUp, which copies failLoads into the advert settings.
    // The scene is therefore torn down and built again with the flag set.
    TearDown();
    failLoads = true;
    SetUp();
    MakePriced("Crown_2", 30);
    MakeManagers();
    Run(30);
    const char* failed = "HandleRewardBasedVideoFailedToLoad event received with message: No fill";
    EXPECT_EQ(Log::Count(LogLevel::Info, failed), 1);
    Run(30);
    EXPECT_EQ(Log::Count(LogLevel::Info, failed), 1) << "no retry by itself";
    ads->ShowRewardBasedVideo();
    Run(30);
    EXPECT_EQ(Log::Count(LogLevel::Info, failed), 2) << "the press asked again";
    EXPECT_FALSE(Ads::IsCovering());
    EXPECT_EQ(MoneyController::Money(), 0);
    EXPECT_TRUE(gains->empty());
}

TEST_F(WalletTest, TheQKeyAddsCoinsOnlyWithTheDeveloperOption) {
    MakeManagers();
    struct Case {
        bool dev;
        bool adds;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        SCOPED_TRACE(c.dev ? "--dev" : "no --dev");
        DeveloperOption::Set(c.dev);
        const int before = MoneyController::Money();
        Log::ClearHistory();
        // The key is held for one frame and released for the next, so each row starts with a fresh
        // press and counts one at most.
        InputBackend::SetKeyDown(KeyCode::Q, true);
        Run(1);
        InputBackend::SetKeyDown(KeyCode::Q, false);
        Run(1);
        const int added = MoneyController::Money() - before;
        EXPECT_EQ(Log::Count(LogLevel::Info, "<color=black>KeyCode.Q</color>"), c.adds ? 1 : 0);
        if (c.adds) {
            EXPECT_GE(added, 500);
            EXPECT_LE(added, 1110);
        } else {
            EXPECT_EQ(added, 0);
        }
    }
}

TEST_F(WalletTest, ABonusTapPaysIntoTheWallet) {
    MakeManagers();
    // The event is raised with a null target, so the wallet's handler has to work from the amount
    // alone.
    Superchance::OnHitChance.Invoke(nullptr, 3);
    EXPECT_EQ(MoneyController::Money(), 3);
    EXPECT_EQ(*gains, std::vector<int>{3});
}

}  // namespace
