// The advertising SDK, simulated: the operations and notifications of a mobile ads SDK
// (initialise, banner, interstitial, rewarded video), driven by the engine's frame loop.
//
// Loads finish after Settings::loadDelaySeconds (or fail, when Settings::failLoads is set).
// Showing an interstitial or a rewarded video covers the screen (IsCovering) for
// Settings::showSeconds; the renderer draws that as an overlay. Notifications are delivered
// synchronously from Ads::Tick on the main thread, never from inside the call that caused them:
//   rewarded video: loaded | failed to load (message); on show: opening, started, then after
//   showSeconds: completed, rewarded (amount, type), closed.
//   interstitial: loaded | failed to load; on show: opening, then after showSeconds: closed.
// Identifiers come from assets/ads.json (LoadSettingsJson); there are none in code.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/event/Event.h"

namespace dressup {

// What a rewarded video pays, as the ad network reports it.
struct Reward {
    double amount = 0;
    std::string type;
};

// One ad request; built by AdRequest::Builder.
class AdRequest {
public:
    class Builder {
    public:
        // Marks requests from this device as test requests (32 upper-case hex digits).
        Builder& AddTestDevice(std::string deviceId);
        // Asks for ads fit for children (a child-directed app must set it on every request).
        Builder& TagForChildDirectedTreatment(bool childDirected);
        // The most mature content an ad may have: "G" (general audiences), "PG", "T", "MA"; empty:
        // no limit.
        Builder& SetMaxAdContentRating(std::string rating);
        AdRequest Build() const;

    private:
        std::vector<std::string> testDevices_;
        bool childDirected_ = false;
        std::string maxAdContentRating_;
    };
    const std::vector<std::string>& TestDevices() const { return testDevices_; }
    bool IsChildDirected() const { return childDirected_; }
    const std::string& MaxAdContentRating() const { return maxAdContentRating_; }

private:
    std::vector<std::string> testDevices_;
    bool childDirected_ = false;
    std::string maxAdContentRating_;
};

enum class AdSize { Banner };              // the standard 320x50 banner
enum class AdPosition { Bottom, Top };

namespace ads_detail {
class AdUnit;
}

// The notifications every ad kind has.
struct AdEvents {
    Event<> OnAdLoaded;
    Event<const std::string&> OnAdFailedToLoad;  // the network's message
    Event<> OnAdOpening;
    Event<> OnAdClosed;
    Event<> OnAdLeavingApplication;
};

// The one rewarded-video object of the run (a fresh engine has a fresh one); it outlives scenes.
class RewardBasedVideo : public AdEvents {
public:
    static RewardBasedVideo& Instance();

    Event<> OnAdStarted;
    Event<> OnAdCompleted;          // playback reached its end (before the reward)
    Event<const Reward&> OnAdRewarded;

    // Starts loading a video for `adUnitId`; ignored while a load is running or a video waits.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const;
    // Shows the loaded video; does nothing when none is loaded or another ad covers the screen.
    void Show();

    RewardBasedVideo(const RewardBasedVideo&) = delete;
    RewardBasedVideo& operator=(const RewardBasedVideo&) = delete;
    ~RewardBasedVideo();

private:
    RewardBasedVideo();
    friend class ads_detail::AdUnit;
    std::unique_ptr<ads_detail::AdUnit> unit_;
};

// A banner strip; once loaded it is visible unless hidden.
class BannerView : public AdEvents {
public:
    BannerView(std::string adUnitId, AdSize size, AdPosition position);
    ~BannerView();
    BannerView(const BannerView&) = delete;
    BannerView& operator=(const BannerView&) = delete;

    void LoadAd(const AdRequest& request);
    void Show();
    void Hide();
    void Destroy();
    bool IsLoaded() const;
    // Loaded, shown and not destroyed: what the renderer draws.
    bool IsVisible() const;
    AdSize Size() const { return size_; }
    AdPosition Position() const { return position_; }
    const std::string& AdUnitId() const;

private:
    AdSize size_;
    AdPosition position_;
    bool hidden_ = false;
    std::unique_ptr<ads_detail::AdUnit> unit_;
};

// A full-screen advertisement; shown once per load.
class InterstitialAd : public AdEvents {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    // Shows it when loaded (and nothing else covers the screen); otherwise does nothing.
    void Show();
    // Releases it: pending loads are dropped, a showing ad closes at once, later calls do nothing.
    void Destroy();
    bool IsDestroyed() const;
    const std::string& AdUnitId() const;

private:
    std::unique_ptr<ads_detail::AdUnit> unit_;
};

namespace Ads {

// Deployment identifiers and the simulation's behaviour.
struct Settings {
    std::string appId;           // "<scheme>-<16 digits>~<10 digits>"
    std::string bannerId;        // "<scheme>-<16 digits>/<10 digits>"
    std::string interstitialId;
    std::string videoId;
    std::string testDeviceId;    // 32 upper-case hexadecimal digits
    float loadDelaySeconds = 1.0f;   // game seconds from LoadAd to loaded / failed
    bool failLoads = false;          // every load fails with failureMessage
    std::string failureMessage = "No fill";
    float showSeconds = 3.0f;        // how long a shown ad covers the screen
    double rewardAmount = 10;
    std::string rewardType = "coins";

    template <class V> void Fields(V& v) {
        v("appId", appId);
        v("bannerId", bannerId);
        v("interstitialId", interstitialId);
        v("videoId", videoId);
        v("testDeviceId", testDeviceId);
        v("loadDelaySeconds", loadDelaySeconds);
        v("failLoads", failLoads);
        v("failureMessage", failureMessage);
        v("showSeconds", showSeconds);
        v("rewardAmount", rewardAmount);
        v("rewardType", rewardType);
    }
};

// Starts the SDK; loads before this fail with a "not initialized" message.
void Initialize(const std::string& appId);
bool IsInitialized();

// Advances the simulation by the frame's unscaled time (a paused game still finishes its ads)
// and delivers due notifications. Called once per frame by the engine.
void Tick(float dt);

// True while an interstitial or rewarded video is on screen.
bool IsCovering();

// The request of the latest LoadAd of any ad kind (what the simulated network was asked with).
const AdRequest& LastRequest();
// "Interstitial" or "Rewarded video" while covering, else "".
std::string CoveringLabel();
// True when some banner is visible.
bool IsBannerVisible();
// The user taps the ad on screen: "left application" is reported on the next Tick.
void SimulateClick();

const Settings& GetSettings();
void SetSettings(const Settings& settings);
// Reads settings from the text of ads.json: every member is required; a missing, mistyped or
// malformed one is logged as an error and keeps its current value. False when anything was
// logged.
bool LoadSettingsJson(std::string_view text);

// Shape checks of the identifiers (a malformed one is logged by LoadSettingsJson, still used).
bool IsValidAppId(std::string_view id);
bool IsValidAdUnitId(std::string_view id);
bool IsValidTestDeviceId(std::string_view id);

}  // namespace Ads
}  // namespace dressup
