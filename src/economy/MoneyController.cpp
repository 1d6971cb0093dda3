#include "economy/MoneyController.h"

#include "audio/AudioController.h"
#include "character/DecorItem.h"
#include "economy/Chargeable.h"
#include "economy/ChargeableCommonHolder.h"
#include "economy/Superchance.h"
#include "game/TextMoney.h"
#include "localisation/TextTranslator.h"
#include "platform/core/Log.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Input.h"
#include "services/ManagerAnalytics.h"
#include "services/ManagerGoogle.h"
#include "toolkit/DeveloperOption.h"
#include "toolkit/SaturateToInt.h"
#include "ui/PanelRewardedVideo.h"

using namespace dressup;

namespace {
void ShowBalance(int balance) {
    if (TextMoney* caption = TextMoney::instance.Get()) caption->SetText(std::to_string(balance));
}
}  // namespace

int MoneyController::Money() { return Prefs::GetInt("money"); }

void MoneyController::AddMoney(int amount) {
    // Added in 64 bits: 2147483000 + 1000 would overflow an int before SaturateToInt could act.
    const int balance = SaturateToInt(std::int64_t{Money()} + amount);
    Prefs::SetInt("money", balance);
    ShowBalance(balance);
    // Announced last, so a handler that calls Money() reads the new balance.
    OnAddMoney.Invoke(amount);
}

// Does not compare the amount with the balance; Chargeable_OnTryPurchase does so before calling.
void MoneyController::RemoveMoney(int amount) {
    const int balance = SaturateToInt(std::int64_t{Money()} - amount);
    Prefs::SetInt("money", balance);
    ShowBalance(balance);
}

std::string MoneyController::CoinsKey(const std::string& language, int n) {
    // A count like "1 coins" reads wrong to a child: the word agrees with the number.
    if (language == "Russian") {
        const int last = n % 10, lastTwo = n % 100;
        // Russian takes the singular for 1, 21 or 101 but not for 11, and the "few" form for 2 to
        // 4 or 22 but not for 12 to 14. So 21 gives "coins_one", 22 "coins_few", 11 and 112
        // "coins_many".
        if (last == 1 && lastTwo != 11) return "coins_one";
        if (last >= 2 && last <= 4 && !(lastTwo >= 12 && lastTwo <= 14)) return "coins_few";
        return "coins_many";
    }
    return n == 1 ? "coins_one" : "coins_many";
}

std::string MoneyController::OfferText(int n) {
    // No spaces are added here, so the translated texts must bring those around the number.
    return TextTranslator::Translate("WatchvideoADtoget") + std::to_string(n) +
           TextTranslator::Translate(CoinsKey(TextTranslator::GetCurrentLanguage(), n));
}

int MoneyController::ThreeTimesLowestPrice() {
    const ChargeableCommonHolder* holder = ChargeableCommonHolder::instance.Get();
    if (!holder) {
        Log::Error("MoneyController: no ChargeableCommonHolder in the scene, so the offer is 0 coins");
        return 0;
    }
    // A cheapest unpaid item of 40 coins gives 120; with nothing left to buy the result is 0.
    return 3 * holder->GetLowestPrice();
}

void MoneyController::OnEnable() {
    Chargeable::OnTryPurchase.Add(this, &MoneyController::Chargeable_OnTryPurchase);
    Superchance::OnHitChance.Add(this, &MoneyController::Superchance_OnHitChance);
    ManagerGoogle* ads = ManagerGoogle::instance.Get();
    if (!ads || !ads->rewardBasedVideo) {
        Log::Error("MoneyController: no ManagerGoogle with a rewarded video, so watched videos pay nothing", this);
        return;
    }
    video_ = ads->rewardBasedVideo;
    openingToken_ = video_->OnAdOpening.Add(*this, [this] { RewardBasedVideo_OnAdOpening(); });
    completedToken_ = video_->OnAdCompleted.Add(*this, [this] { RewardBasedVideo_OnAdCompleted(); });
}

void MoneyController::OnDisable() {
    Chargeable::OnTryPurchase.Remove(this, &MoneyController::Chargeable_OnTryPurchase);
    Superchance::OnHitChance.Remove(this, &MoneyController::Superchance_OnHitChance);
    if (video_) {
        video_->OnAdOpening.Remove(openingToken_);
        video_->OnAdCompleted.Remove(completedToken_);
        video_ = nullptr;
    }
}

void MoneyController::OnFrame() {
    // A child at a desktop keyboard must not mint coins: the test key needs --dev.
    if (!DeveloperOption::IsOn() || !Input::GetKeyDown(KeyCode::Q)) return;
    Log::Info("<color=black>KeyCode.Q</color>");
    AddMoney(Random::Range(500, 1111));
}

void MoneyController::Chargeable_OnTryPurchase(Chargeable* item) {
    if (!item) return;
    // A balance equal to the price is enough: 50 coins buy an item of 50 and leave 0.
    if (Money() < item->price) {
        // Based on the cheapest unpaid item, not on the one touched, and kept so that the reward
        // handler pays the sum named in the panel.
        _lowestPrice = ThreeTimesLowestPrice();
        PanelRewardedVideo* panel = PanelRewardedVideo::instance.Get();
        if (!panel) {
            Log::Error("MoneyController: no PanelRewardedVideo in the scene, so the coin offer is not shown", this);
            return;
        }
        panel->ShowHide(true);
        panel->SetText(TextTranslator::Translate("Notenoughcoins") + "\n" + OfferText(_lowestPrice));
        return;
    }
    // Coins and flag are set in one frame, so they are committed to the store together.
    RemoveMoney(item->price);
    item->SetPurchased();
    AudioController::Play("purchase_2").Group(StreamGroup::FX).Start();
    std::string itemName = item->sceneObject().name;
    // Clothing is reported with its slot name in front; other priced objects go by their bare
    // name.
    if (const DecorItem* decor = item->GetComponent<DecorItem>())
        itemName = DecTypeName(decor->curDecType) + "_" + itemName;
    ManagerAnalytics::Log_spend_virtual_currency(itemName, std::to_string(item->price), SceneManager::ActiveSceneName());
}

void MoneyController::Superchance_OnHitChance(Superchance*, int amount) { AddMoney(amount); }

// The offer of the scene the video was watched from: the failed purchase's, else three times the
// lowest unpaid price (remembered, as the reward would have).
void MoneyController::RewardBasedVideo_OnAdOpening() {
    if (_lowestPrice == 0) _lowestPrice = ThreeTimesLowestPrice();
    videoReward_ = _lowestPrice;
}

void MoneyController::PayRewardsFromStartup() {
    ManagerGoogle::OnRewardEarned.Add([](const Reward&) { PayVideoReward(); });
}

// The advert's own amount is not used: the coins are the offer the child was shown.
void MoneyController::PayVideoReward() {
    Log::Info("<color=red>REWARD</color>");
    const int amount = videoReward_ ? *videoReward_ : ThreeTimesLowestPrice();
    videoReward_.reset();
    // Stored in the preferences, which commit at the end of this frame whatever scene is on.
    AddMoney(amount);
    if (PanelRewardedVideo* panel = PanelRewardedVideo::instance.Get()) panel->ShowHide(false);
}
