/*
 * Runs the advertising side of the game on the platform's Ads services. CreateAtStartup reads the
 * settings first and then makes the manager object, whose OnCreate claims the shared instance and
 * runs Init. Init attaches the video handlers, then makes the first requests, all of them built by
 * BuildRequest. From then on the Show methods check what has loaded, and a reward travels from the
 * SDK event through its handler to OnRewardEarned.
 */
#include "services/ManagerGoogle.h"

#include <sstream>

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Json.h"
#include "platform/data/Resources.h"
#include "toolkit/ScreenFade.h"

using namespace dressup;

void ManagerGoogle::OnCreate() {
    // A second manager stops here while another live one holds the instance, so the video events
    // are never subscribed twice and each reward is passed on once. An instance already being
    // destroyed does not block its successor.
    if (instance && instance.Get() != this && !instance->isDestroying()) return;
    instance = this;
    // Done only for an object without a parent; a nested one keeps the lifetime of its parent.
    if (!sceneObject().transform().parent()) Engine::Get().DontDestroyOnLoad(sceneObject());
    Init();
}

void ManagerGoogle::Init() {
    initialised_ = true;
    // The identifiers must be loaded by now, which is why CreateAtStartup calls LoadSettings
    // before it adds the component.
    const Ads::Settings& ids = Ads::GetSettings();
    Ads::Initialize(ids.appId);
    rewardBasedVideo = &RewardBasedVideo::Instance();
    RewardBasedVideo& v = *rewardBasedVideo;
    // Handlers are attached before the first request below, so that its outcome cannot arrive
    // unheard.
    v.OnAdLoaded.Add(*this, [this] { HandleRewardBasedVideoLoaded(); });
    v.OnAdFailedToLoad.Add(*this, [this](const std::string& m) { HandleRewardBasedVideoFailedToLoad(m); });
    v.OnAdOpening.Add(*this, [this] { HandleRewardBasedVideoOpened(); });
    v.OnAdStarted.Add(*this, [this] { HandleRewardBasedVideoStarted(); });
    v.OnAdRewarded.Add(*this, [this](const Reward& r) { HandleRewardBasedVideoRewarded(r); });
    v.OnAdClosed.Add(*this, [this] { HandleRewardBasedVideoClosed(); });
    v.OnAdLeavingApplication.Add(*this, [this] { HandleRewardBasedVideoLeftApplication(); });
    RequestRewardBasedVideo();
    RequestBanner();
    RequestInterstitial();
    ShowBanner();
}

// Wrong flags are logged but do not stop the request. The counter is mutable so that this const
// method can raise it.
AdRequest ManagerGoogle::BuildRequest() const {
    // A children's game: settings that switch either flag off are a deployment mistake worth a line.
    if (!contentFlags.childDirected || !contentFlags.generalAudience)
        Log::Error("ManagerGoogle: an ad request without the child-directed and general-audience flags");
    ++requestsBuilt_;
    return AdRequest::Builder()
        .AddTestDevice(Ads::GetSettings().testDeviceId)
        .TagForChildDirectedTreatment(contentFlags.childDirected)
        .SetMaxAdContentRating(contentFlags.generalAudience ? "G" : "")
        .Build();
}

// The video object is shared and gets reloaded, unlike the banner and interstitial, which are
// built anew for each request. The null check lets this run before Init.
void ManagerGoogle::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) rewardBasedVideo = &RewardBasedVideo::Instance();
    rewardBasedVideo->LoadAd(BuildRequest(), Ads::GetSettings().videoId);
}

void ManagerGoogle::RequestBanner() {
    // The assignment releases any earlier banner once the new one is built.
    bannerView = std::make_unique<BannerView>(Ads::GetSettings().bannerId, AdSize::Banner, AdPosition::Bottom);
    bannerView->LoadAd(BuildRequest());
}

void ManagerGoogle::ShowBanner() {
    if (bannerView) bannerView->Show();
}

void ManagerGoogle::RequestInterstitial() {
    interstitial = std::make_unique<InterstitialAd>(Ads::GetSettings().interstitialId);
    interstitial->LoadAd(BuildRequest());
}

void ManagerGoogle::ShowInterstital() {
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    else RequestInterstitial();
}

void ManagerGoogle::ShowRewardBasedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
    else RequestRewardBasedVideo();
}

// Tests for a loaded ad before fading, so the screen does not fade for nothing. The fade takes
// time, so ShowInterstital checks again afterwards.
Routine ManagerGoogle::IeShowInterstital() {
    if (interstitial && interstitial->IsLoaded()) {
        co_await StaticParams::AutoFadeOn();
        ShowInterstital();
    } else {
        RequestInterstitial();
    }
}

void ManagerGoogle::OnQuit() {
    if (interstitial) interstitial->Destroy();
}

void ManagerGoogle::HandleRewardBasedVideoLoaded() { Log::Info("HandleRewardBasedVideoLoaded event received"); }

void ManagerGoogle::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
    Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void ManagerGoogle::HandleRewardBasedVideoOpened() {
    Log::Info("HandleRewardBasedVideoOpened event received");
    Log::Info("<color=red>--Opened</color>");
}

void ManagerGoogle::HandleRewardBasedVideoStarted() { Log::Info("HandleRewardBasedVideoStarted event received"); }

void ManagerGoogle::HandleRewardBasedVideoRewarded(const Reward& reward) {
    Log::Info("<color=red>HandleRewardBasedVideoRewarded</color>");
    std::ostringstream amount;
    amount << reward.amount;
    Log::Info("HandleRewardBasedVideoRewarded event received for " + amount.str() + " " + reward.type);
    // Delivered from here, not by a scene's own subscription: the child may have left the scene
    // that offered the video while it played.
    OnRewardEarned.Invoke(reward);
}

void ManagerGoogle::HandleRewardBasedVideoClosed() { Log::Info("HandleRewardBasedVideoClosed event received"); }

void ManagerGoogle::HandleRewardBasedVideoLeftApplication() {
    Log::Info("HandleRewardBasedVideoLeftApplication event received");
}

// Text that is not a JSON object goes to the SDK's reader unchanged, and contentFlags stays as it
// was. Otherwise {"childDirected": false, "generalAudience": 1} turns the first flag off, leaves
// the second on because 1 is not a boolean, and returns false.
bool ManagerGoogle::LoadSettings(std::string_view text) {
    ordered_json doc;
    std::string error;
    if (!ParseJson(text, doc, error) || !doc.is_object()) return Ads::LoadSettingsJson(text);
    bool clean = true;
    auto readFlag = [&](const char* name, bool& flag) {
        auto it = doc.find(name);
        if (it == doc.end()) {
            Log::Error(std::string("ads.json: missing field \"") + name + "\"; ad requests keep it on");
            clean = false;
        } else if (!it->is_boolean()) {
            Log::Error(std::string("ads.json: \"") + name + "\" must be true or false; ad requests keep it on");
            clean = false;
        } else {
            flag = it->get<bool>();
        }
        // The field is removed even when its value was bad, so the SDK's reader gets only the
        // remaining settings.
        if (it != doc.end()) doc.erase(it);
    };
    // Starts from the defaults, not the current flags, so a missing field means on even after an
    // earlier load turned it off.
    ContentFlags flags;
    readFlag("childDirected", flags.childDirected);
    readFlag("generalAudience", flags.generalAudience);
    contentFlags = flags;
    // The SDK's reader stands first because && would skip it when a flag had been wrong.
    return Ads::LoadSettingsJson(doc.dump()) && clean;
}

void ManagerGoogle::CreateAtStartup() {
    const std::string path = Files::Combine(Resources::AssetsFolder(), "ads.json");
    // A failed read is only logged; the manager is still created, with the content flags at their
    // defaults.
    if (std::optional<std::string> text = Files::ReadAllText(path)) LoadSettings(*text);
    else Log::Error("ManagerGoogle: " + path + " could not be read, so ads have no identifiers");
    SceneObject& obj = Engine::Get().CreateObject("ManagerGoogle");
    obj.AddComponent<ManagerGoogle>();
    Engine::Get().DontDestroyOnLoad(obj);
}
