// ManagerGoogle: the game's one link to the advertising SDK. It starts the SDK, keeps a banner
// at the bottom for the whole run, shows an interstitial when asked and loads and shows
// rewarded videos. It lives for the whole run, so it is the one that hands a watched video's
// reward on (OnRewardEarned) to the wallet's payment, whatever scene is on by then; its other
// handlers only write log lines.
//
// Cadence: an ad is requested at start-up; a Show call shows it when it has loaded, otherwise
// it requests one and shows nothing, so nothing is ever shown half-loaded and there is no retry
// loop.
//
// Identifiers come from assets/ads.json (never from code). This is a children's game: every
// request is built by BuildRequest with the child-directed and general-audience flags of the
// same file, and no device identifier is ever written to the log.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/routine/Routine.h"
#include "platform/services/Ads.h"

// What every ad request of the run carries; read from ads.json, on when it says nothing.
struct AdContentFlags {
    bool childDirected = true;
    bool generalAudience = true;
    template <class V> void Fields(V& v) {
        v("childDirected", childDirected);
        v("generalAudience", generalAudience);
    }
};

class ManagerGoogle : public dressup::Component {
public:
    // An ad object as a dump shows it.
    struct AdShown {
        bool loaded = false;
        template <class V> void Fields(V& v) { v("loaded", loaded); }
        template <class Ad> static std::optional<AdShown> Of(const Ad* ad) {
            if (!ad) return std::nullopt;
            return AdShown{ad->IsLoaded()};
        }
    };
    using ContentFlags = AdContentFlags;

    static inline dressup::Ref<ManagerGoogle> instance;
    static inline ContentFlags contentFlags;
    // A watched video's reward, after its log lines; raised once per reward the SDK reports.
    static inline dressup::Event<const dressup::Reward&> OnRewardEarned;

    // The SDK's one rewarded-video object (it outlives scenes and this manager).
    dressup::RewardBasedVideo* rewardBasedVideo = nullptr;
    std::unique_ptr<dressup::BannerView> bannerView;
    std::unique_ptr<dressup::InterstitialAd> interstitial;

    template <class V> void Fields(V&) {}
    // Dumps only; each SDK object is shown as whether it has loaded, or none when there is none.
    template <class V> void State(V& v) {
        v("contentFlags", contentFlags);
        v("rewardBasedVideo", AdShown::Of(rewardBasedVideo));
        v("bannerView", AdShown::Of(bannerView.get()));
        v("interstitial", AdShown::Of(interstitial.get()));
        v("initialised_", initialised_);
        v("requestsBuilt_", requestsBuilt_);
    }

    void OnCreate() override;
    void OnQuit() override;

    void Init();
    void ShowInterstital();
    void ShowRewardBasedVideo();
    void RequestRewardBasedVideo();
    void RequestBanner();
    void ShowBanner();
    void RequestInterstitial();
    // Fades the screen in, then shows the interstitial; requests one when none has loaded.
    dressup::Routine IeShowInterstital();
    // A request with the test device and the content flags.
    dressup::AdRequest BuildRequest() const;
    // Requests built so far with the content flags (what a check of the flags counts).
    int requestsBuilt() const { return requestsBuilt_; }

    void HandleRewardBasedVideoLoaded();
    void HandleRewardBasedVideoFailedToLoad(const std::string& message);
    void HandleRewardBasedVideoOpened();
    void HandleRewardBasedVideoStarted();
    void HandleRewardBasedVideoRewarded(const dressup::Reward& reward);
    void HandleRewardBasedVideoClosed();
    void HandleRewardBasedVideoLeftApplication();

    // Reads the ad settings (the text of ads.json): the content flags here, the rest into the
    // SDK's settings. False when anything was wrong (logged; what was read is kept).
    static bool LoadSettings(std::string_view text);
    // Start-up hook (before the first scene loads): reads assets/ads.json and makes the
    // persistent "ManagerGoogle".
    static void CreateAtStartup();

private:
    bool initialised_ = false;
    mutable int requestsBuilt_ = 0;
    static inline dressup::ResetHook resetClassState_{[] {
        instance = nullptr;
        contentFlags = ContentFlags{};
        OnRewardEarned.Clear();
    }};
};
