/*
 * Turns one reward event into several overlapping coin flights. The reward calls Shower, which
 * plays the sound and starts IeShower; that releases coins one by one, and every coin gets its own
 * IeFly routine, which moves it and destroys it at the end. The balance is never touched here.
 * Without a template or a main camera the sound still plays, but no coin appears.
 */
#include "economy/CoinShower.h"

#include "audio/AudioController.h"
#include "game/TextCounter.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/services/Ads.h"
#include "services/ManagerGoogle.h"

using namespace dressup;

void CoinShower::OnCreate() {
    coin_ = Resources::Load<Template>("Effects/CoinFly");
    if (!coin_) Log::Error("CoinShower: no template \"Effects/CoinFly\", so a video's coins are only heard", this);
}

void CoinShower::OnEnable() {
    ManagerGoogle* ads = ManagerGoogle::instance.Get();
    if (!ads || !ads->rewardBasedVideo) return;  // the wallet already says so in the log
    video_ = ads->rewardBasedVideo;
    rewardedToken_ = video_->OnAdRewarded.Add(*this, [this](const Reward&) { Shower(); });
}

void CoinShower::OnDisable() {
    // The token is valid only for the object it came from, so video_ is kept from OnEnable rather
    // than looked up again.
    if (video_) video_->OnAdRewarded.Remove(rewardedToken_);
    video_ = nullptr;
}

void CoinShower::Shower() {
    ++showers_;
    AudioController::Play(kSound).Group(StreamGroup::FX).Start();
    StartRoutine(IeShower());
}

Vector3 CoinShower::WalletPoint() const {
    if (const TextMoney* wallet = TextMoney::instance.Get()) return wallet->transform().position();
    const Camera* cam = Camera::main();
    if (!cam) return {};
    return cam->ScreenToWorldPoint({static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()), 10});
}

Routine CoinShower::IeShower() {
    const Camera* cam = Camera::main();
    if (!coin_ || !cam) co_return;
    const Vector3 centre = cam->ScreenToWorldPoint(
        {static_cast<float>(Screen::width()) / 2.0f, static_cast<float>(Screen::height()) / 2.0f, 10});
    for (int i = 0; i < coins; ++i) {
        // A little fan around the centre, so the coins do not sit on one another.
        // Four to a row: the row is the whole part of i / 4.
        const int column = i % 4, row = i / 4;
        // Example: i = 5 gives column 1, row 1, so the offset is (-0.175, +0.175).
        const Vector3 from{centre.x + (static_cast<float>(column) - 1.5f) * 0.35f,
                           centre.y + (static_cast<float>(row) - 0.5f) * 0.35f, 0};
        if (SceneObject* coin = Instantiate(coin_, from, Quaternion::Identity())) StartRoutine(IeFly(coin, from));
        co_await Seconds{interval};
    }
}

Routine CoinShower::IeFly(Ref<SceneObject> coin, Vector3 from) {
    ++flying_;
    float t = 0;
    // A flightSeconds of 0 or less skips the loop, so the division below never sees zero.
    while (coin && t < flightSeconds) {
        t += Time::deltaTime();
        const float k = Clamp(t / flightSeconds, 0.0f, 1.0f);
        // Asked for every frame, so a coin still lands on the label if it moves.
        const Vector3 to = WalletPoint();
        // Eased in, with a small upward arc.
        const float e = k * k * (3 - 2 * k);
        Vector3 p = Vector3::Lerp(from, to, e);
        // The lift is 0 at both ends and peaks at 0.2 when k is 0.5.
        p.y += 0.8f * k * (1 - k);
        coin->transform().SetPosition({p.x, p.y, 0});
        co_await NextFrame{};
    }
    --flying_;
    if (coin) Destroy(coin.Get());
}
