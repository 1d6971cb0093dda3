// MoneyController: the coin balance ("money" in the preference store) and every purchase
// decision. Coins come from the bonus target, from a watched rewarded video and from the
// developer key Q; they go out only for priced items. Every gain is announced on OnAddMoney.
//
// A video's coins are fixed by the scene's wallet when the video opens and paid by a class-level
// step when the ad manager reports the reward, so they arrive even when the child has left the
// scene (or gone to the map) while the video played.
#pragma once

#include <optional>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/services/Ads.h"

class Chargeable;
class Superchance;

class MoneyController : public dressup::Component {
public:
    using AddMoneyEvent = dressup::Event<int>;  // (amount)
    static inline AddMoneyEvent OnAddMoney;

    template <class V> void Fields(V&) {}
    // Dumps only. The ad subscription tokens and video_ (the SDK's object, one per run) are
    // left out: they say nothing about the game.
    template <class V> void State(V& v) {
        v("_lowestPrice", _lowestPrice);
        v("videoReward_", videoReward_);
    }

    static int Money();
    static void AddMoney(int amount);
    static void RemoveMoney(int amount);

    // Start-up hook (before the first scene loads): pays every reward the ad manager reports.
    static void PayRewardsFromStartup();
    // The reward step: logs "REWARD", adds the coins fixed when the video opened (three times
    // the scene's lowest unpaid price when none were) and hides the offer if there is one.
    static void PayVideoReward();

    // "Watch a video and get " + n + the coin word agreeing with n in the player's language.
    static std::string OfferText(int n);
    // The key of that coin word for `language` ("coins_one", "coins_few" or "coins_many").
    static std::string CoinsKey(const std::string& language, int n);

    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

    // The coins one video pays, fixed when a purchase fails.
    int lowestPrice() const { return _lowestPrice; }

private:
    void Chargeable_OnTryPurchase(Chargeable* item);
    void Superchance_OnHitChance(Superchance* target, int amount);
    void RewardBasedVideo_OnAdOpening();
    void RewardBasedVideo_OnAdCompleted() {}
    static int ThreeTimesLowestPrice();

    int _lowestPrice = 0;
    int openingToken_ = 0;
    int completedToken_ = 0;
    dressup::RewardBasedVideo* video_ = nullptr;
    // The coins the video on screen pays, fixed as it opened; none between videos.
    static inline std::optional<int> videoReward_;
    static inline dressup::ResetHook resetChannel_{[] {
        OnAddMoney.Clear();
        videoReward_.reset();
    }};
};
