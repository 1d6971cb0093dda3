// CoinShower: when a rewarded video pays, a shower of coins is heard ("coin_Shower") and seen:
// coins pop out of the middle of the screen one after another and fly to the wallet's label.
// The payment itself is the wallet's (MoneyController); this only shows it.
#pragma once


#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/routine/Routine.h"
#include "platform/scene/SceneData.h"

namespace dressup {
class RewardBasedVideo;
struct Reward;
}  // namespace dressup

class CoinShower : public dressup::Component {
public:
    int coins = 8;               // coins that fly
    float interval = 0.08f;      // seconds between two coins
    float flightSeconds = 0.8f;  // each coin's flight to the wallet

    template <class V> void Fields(V& v) {
        v("coins", coins);
        v("interval", interval);
        v("flightSeconds", flightSeconds);
    }
    // Dumps only: the showers shown and the coins in flight.
    template <class V> void State(V& v) {
        v("showers", showers_);
        v("flying", flying_);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // Plays the sound and sends the coins (also what the reward calls).
    void Shower();

    static constexpr const char* kSound = "coin_Shower";

private:
    dressup::Routine IeShower();
    dressup::Routine IeFly(dressup::Ref<dressup::SceneObject> coin, dressup::Vector3 from);
    // Where the coins land: the wallet's label, or the top of the screen without one.
    dressup::Vector3 WalletPoint() const;

    const dressup::Template* coin_ = nullptr;
    dressup::RewardBasedVideo* video_ = nullptr;
    int rewardedToken_ = 0;
    int showers_ = 0;
    int flying_ = 0;
};
