/*
 * Plays the part of a mobile ads SDK in frame time. Each ad object owns an AdUnit that holds its
 * load and show state and enters itself in a process-wide registry. The public calls only change
 * that state; Tick walks the registry and lets each unit's Step raise the events that have come
 * due. Event handlers may load, show or destroy ads, so the delivery code checks after a handler
 * whether its unit still exists. Settings, the latest request and the rewarded video belong to the
 * engine, and LoadSettingsJson checks new settings before they replace the old.
 */
#include "platform/services/Ads.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Json.h"

namespace dressup {

namespace ads_detail {

// Float sums of frame times drift; a hair of slack keeps "after 3 s at 60 fps" at frame 180.
constexpr double kTimeSlack = 1e-5;

// The kind also tells which class the unit's events belong to: Step and IsBannerVisible downcast
// on it, so each ad class must pass its own kind.
enum class Kind { Banner, Interstitial, Rewarded };

class AdUnit;
// Every live ad object, wherever it is owned (an index of objects, not SDK state).
std::vector<AdUnit*>& Registry() {
    static auto* units = new std::vector<AdUnit*>();  // never destroyed: units may outlive statics
    return *units;
}

// The SDK of one run: a fresh engine has an SDK that is not initialised, default settings and
// an idle rewarded video with no subscribers.
struct SdkState {
    bool initialized = false;
    Ads::Settings settings;
    AdRequest lastRequest;
    std::unique_ptr<RewardBasedVideo> video;
};
SdkState& Sdk() { return Engine::ModuleState<SdkState>(); }

// Moves from idle to loading, loaded, showing and back to idle. Since loaded is cleared when a
// show starts, the next load may already run while the ad is on screen. The destroyed flag is
// final.
class AdUnit {
public:
    // The events are the base part of the ad object that owns this unit, so the reference stays
    // valid for the unit's whole life.
    AdUnit(Kind unitKind, AdEvents& unitEvents, std::string unitId)
        : kind(unitKind), events(unitEvents), adUnitId(std::move(unitId)) {
        Registry().push_back(this);
    }
    // Clearing the shared cell tells a running Step, and the snapshot in Tick, that this pointer
    // must not be used again.
    ~AdUnit() {
        *alive = false;
        auto& r = Registry();
        r.erase(std::remove(r.begin(), r.end(), this), r.end());
    }
    AdUnit(const AdUnit&) = delete;
    AdUnit& operator=(const AdUnit&) = delete;

    void StartLoad() {
        if (destroyed || loading || loaded) return;
        const SdkState& sdk = Sdk();
        loading = true;
        loadElapsed = 0;
        // Delay and outcome are fixed here, so a later change of settings or a later Initialize
        // affects only loads started after it.
        loadDelay = sdk.settings.loadDelaySeconds;
        if (!sdk.initialized) {
            // Even this failure waits for the delay and is reported from Step, so the caller never
            // gets an event inside its own LoadAd.
            loadFails = true;
            failMessage = "The ads SDK is not initialized";
        } else {
            loadFails = sdk.settings.failLoads;
            failMessage = sdk.settings.failureMessage;
        }
    }

    bool StartShow() {
        // Refusing while any unit is showing keeps at most one ad on screen.
        if (destroyed || !loaded || Covering()) return false;
        loaded = false;  // one show per load
        showing = true;
        openedSent = false;
        showElapsed = 0;
        showFor = Sdk().settings.showSeconds;
        // Taken when the show starts, so a settings change during the video does not alter what it
        // pays.
        reward = {Sdk().settings.rewardAmount, Sdk().settings.rewardType};
        return true;
    }

    // Raises no events: an ad destroyed while showing frees the screen without OnAdClosed.
    void Idle() {
        loading = loaded = showing = openedSent = leftApplication = false;
    }

    // Delivers what is due; stops as soon as a handler has destroyed this unit.
    void Step(double dt) {
        // A copy of the pointer keeps the cell readable after a handler has deleted this unit;
        // gone() must not go through the members.
        const std::shared_ptr<bool> cell = alive;
        auto gone = [&cell] { return !*cell; };
        if (loading) {
            loadElapsed += dt;
            // A delay of 0 is due on the next Tick, even one whose step is 0.
            if (loadElapsed + kTimeSlack >= loadDelay) {
                // Cleared before the event, so a handler can call LoadAd at once to try again.
                loading = false;
                if (loadFails) {
                    // Copied because a handler may start a new load, which overwrites failMessage,
                    // or destroy the unit while the text is still being delivered.
                    const std::string message = failMessage;
                    events.OnAdFailedToLoad.Invoke(message);
                } else {
                    loaded = true;
                    events.OnAdLoaded.Invoke();
                }
                if (gone()) return;
            }
        }
        // A handler of OnAdLoaded that calls Show gets past this test, so the opening event
        // follows in the same Step.
        if (!showing) return;
        if (!openedSent) {
            openedSent = true;
            events.OnAdOpening.Invoke();
            // Destroy leaves the unit alive but no longer showing, so both conditions are needed
            // to stop the sequence.
            if (gone() || !showing) return;
            if (kind == Kind::Rewarded) {
                static_cast<RewardBasedVideo&>(events).OnAdStarted.Invoke();
                if (gone() || !showing) return;
            }
        }
        if (leftApplication) {
            // Cleared first, so a click simulated inside the handler is reported by a later Step.
            leftApplication = false;
            events.OnAdLeavingApplication.Invoke();
            if (gone() || !showing) return;
        }
        // The Step that sends the opening event counts too: with showFor 3 and steps of 0.5, the
        // ad closes on the sixth.
        showElapsed += dt;
        if (showElapsed + kTimeSlack < showFor) return;
        showing = false;  // the screen is free before anyone hears of it
        if (kind == Kind::Rewarded) {
            auto& video = static_cast<RewardBasedVideo&>(events);
            video.OnAdCompleted.Invoke();
            if (gone()) return;
            // Copied because a handler may show the next loaded video, which overwrites reward.
            const Reward paid = reward;
            video.OnAdRewarded.Invoke(paid);
            if (gone()) return;
        }
        events.OnAdClosed.Invoke();
    }

    // Banners never set showing, so the result is an interstitial, a rewarded video or null.
    static AdUnit* Covering() {
        for (AdUnit* u : Registry())
            if (u->showing) return u;
        return nullptr;
    }

    const Kind kind;
    AdEvents& events;
    // Not const: the rewarded video takes a new id with each load it accepts.
    std::string adUnitId;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
    bool destroyed = false;
    bool loading = false;
    bool loaded = false;
    bool loadFails = false;
    std::string failMessage;
    double loadElapsed = 0;
    double loadDelay = 0;
    bool showing = false;
    bool openedSent = false;
    bool leftApplication = false;
    double showElapsed = 0;
    double showFor = 0;
    Reward reward;
};

}  // namespace ads_detail

using ads_detail::AdUnit;
using ads_detail::Kind;

// ---- requests ----

AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string deviceId) {
    testDevices_.push_back(std::move(deviceId));
    return *this;
}

AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool childDirected) {
    childDirected_ = childDirected;
    return *this;
}

AdRequest::Builder& AdRequest::Builder::SetMaxAdContentRating(std::string rating) {
    maxAdContentRating_ = std::move(rating);
    return *this;
}

// Copies the fields, so the builder can be changed and used again without affecting earlier
// requests.
AdRequest AdRequest::Builder::Build() const {
    AdRequest r;
    r.testDevices_ = testDevices_;
    r.childDirected_ = childDirected_;
    r.maxAdContentRating_ = maxAdContentRating_;
    return r;
}

namespace {
// LoadAd writes here before the unit decides whether to load, so the slot holds the latest request
// made, even one that was ignored.
AdRequest& LastRequestSlot() { return ads_detail::Sdk().lastRequest; }
}  // namespace

// ---- rewarded video ----

RewardBasedVideo::RewardBasedVideo() : unit_(std::make_unique<AdUnit>(Kind::Rewarded, *this, std::string())) {}
RewardBasedVideo::~RewardBasedVideo() = default;

RewardBasedVideo& RewardBasedVideo::Instance() {
    auto& video = ads_detail::Sdk().video;
    // Created on first use. The constructor is private, which rules out std::make_unique.
    if (!video) video.reset(new RewardBasedVideo());
    return *video;
}

void RewardBasedVideo::LoadAd(const AdRequest& request, const std::string& adUnitId) {
    LastRequestSlot() = request;
    // Repeats the test in StartLoad so that an ignored call does not change the id of the video
    // already loading or waiting.
    if (unit_->loading || unit_->loaded) return;
    unit_->adUnitId = adUnitId;
    unit_->StartLoad();
}

bool RewardBasedVideo::IsLoaded() const { return unit_->loaded; }
void RewardBasedVideo::Show() { unit_->StartShow(); }

// ---- banner ----

BannerView::BannerView(std::string adUnitId, AdSize size, AdPosition position)
    : size_(size), position_(position), unit_(std::make_unique<AdUnit>(Kind::Banner, *this, std::move(adUnitId))) {}
BannerView::~BannerView() = default;

void BannerView::LoadAd(const AdRequest& request) {
    LastRequestSlot() = request;
    unit_->StartLoad();
}
// Only the flag changes, so this may be called before the banner has loaded, and a banner never
// counts as covering the screen.
void BannerView::Show() { hidden_ = false; }
void BannerView::Hide() { hidden_ = true; }
void BannerView::Destroy() {
    unit_->Idle();
    // Idle drops the current state; this flag makes StartLoad refuse any later load.
    unit_->destroyed = true;
}
bool BannerView::IsLoaded() const { return unit_->loaded; }
bool BannerView::IsVisible() const { return unit_->loaded && !hidden_ && !unit_->destroyed; }
const std::string& BannerView::AdUnitId() const { return unit_->adUnitId; }

// ---- interstitial ----

InterstitialAd::InterstitialAd(std::string adUnitId)
    : unit_(std::make_unique<AdUnit>(Kind::Interstitial, *this, std::move(adUnitId))) {}
InterstitialAd::~InterstitialAd() = default;

void InterstitialAd::LoadAd(const AdRequest& request) {
    LastRequestSlot() = request;
    unit_->StartLoad();
}
bool InterstitialAd::IsLoaded() const { return unit_->loaded; }
void InterstitialAd::Show() { unit_->StartShow(); }
void InterstitialAd::Destroy() {
    // Clearing showing here lets another ad be shown straight away.
    unit_->Idle();
    unit_->destroyed = true;
}
bool InterstitialAd::IsDestroyed() const { return unit_->destroyed; }
const std::string& InterstitialAd::AdUnitId() const { return unit_->adUnitId; }

// ---- the SDK ----

namespace Ads {

namespace {

bool AllDigits(std::string_view s) {
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// "<scheme>-<16 digits><separator><10 digits>", the scheme being lower-case letters and dashes.
bool IsNetworkId(std::string_view id, char separator) {
    // Searching from the end lets the scheme contain dashes: in
    // "ab-cd-1234567890123456~1234567890" the last dash splits "ab-cd" from the 16 digits.
    const auto sep = id.rfind(separator);
    if (sep == std::string_view::npos) return false;
    const std::string_view tail = id.substr(sep + 1);
    const std::string_view head = id.substr(0, sep);
    const auto dash = head.rfind('-');
    // A dash at position 0 would leave the scheme empty.
    if (dash == std::string_view::npos || dash == 0) return false;
    const std::string_view scheme = head.substr(0, dash);
    const std::string_view publisher = head.substr(dash + 1);
    for (char c : scheme)
        if (!((c >= 'a' && c <= 'z') || c == '-')) return false;
    return publisher.size() == 16 && AllDigits(publisher) && tail.size() == 10 && AllDigits(tail);
}

}  // namespace

// Only the separator differs, so an app id is never accepted as an ad unit id, nor the reverse.
bool IsValidAppId(std::string_view id) { return IsNetworkId(id, '~'); }
bool IsValidAdUnitId(std::string_view id) { return IsNetworkId(id, '/'); }
bool IsValidTestDeviceId(std::string_view id) {
    if (id.size() != 32) return false;
    for (char c : id)
        if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
    return true;
}

void Initialize(const std::string& appId) {
    ads_detail::Sdk().initialized = true;
    (void)appId;  // the simulation serves every application alike
    Log::Info("Ads SDK initialized");
}

bool IsInitialized() { return ads_detail::Sdk().initialized; }

void Tick(float dt) {
    // Negative, NaN and huge frame times count as 0: no time passes, but events already due are
    // still delivered.
    const double step = (dt > 0 && dt < 1e6f) ? static_cast<double>(dt) : 0.0;
    // Handlers may create or destroy ads: walk a snapshot and skip the ones that died.
    std::vector<std::pair<AdUnit*, std::shared_ptr<bool>>> units;
    // Ads created by a handler are not in the snapshot and take their first step on the next Tick.
    for (AdUnit* u : ads_detail::Registry()) units.emplace_back(u, u->alive);
    for (auto& [unit, alive] : units)
        if (*alive) unit->Step(step);
}

bool IsCovering() { return AdUnit::Covering() != nullptr; }

const AdRequest& LastRequest() { return LastRequestSlot(); }

std::string CoveringLabel() {
    const AdUnit* u = AdUnit::Covering();
    if (!u) return {};
    return u->kind == Kind::Rewarded ? "Rewarded video" : "Interstitial";
}

bool IsBannerVisible() {
    // The cast relies on BannerView being the only class that creates units of this kind.
    for (const AdUnit* u : ads_detail::Registry())
        if (u->kind == Kind::Banner && static_cast<const BannerView&>(u->events).IsVisible()) return true;
    return false;
}

void SimulateClick() {
    // Only a flag is set, so several clicks before the next Tick are reported as one; with no ad
    // on screen nothing happens.
    if (AdUnit* u = AdUnit::Covering()) u->leftApplication = true;
}

const Settings& GetSettings() { return ads_detail::Sdk().settings; }
void SetSettings(const Settings& settings) { ads_detail::Sdk().settings = settings; }

// Text that is not JSON, or not an object, changes nothing. Any other problem is logged and makes
// the result false, yet the remaining members still take effect.
bool LoadSettingsJson(std::string_view text) {
    ordered_json doc;
    std::string error;
    if (!ParseJson(text, doc, error)) {
        Log::Error("ads.json: not JSON: " + error + "; keeping the previous ad settings");
        return false;
    }
    if (!doc.is_object()) {
        Log::Error("ads.json: expected an object, found " + JsonTypeName(doc) + "; keeping the previous ad settings");
        return false;
    }
    bool clean = true;
    // Starting from the current settings means that a member missing from the text keeps its
    // value.
    Settings next = GetSettings();

    // Members already reported (missing or unreadable) are not reported again for their shape.
    std::vector<std::string> reported = JsonMissingFields(doc, next);
    for (const std::string& name : reported) {
        Log::Error("ads.json: missing field \"" + name + "\"");
        clean = false;
    }

    JsonReadContext ctx;
    ctx.reportUnknown = true;
    FromJson(doc, next, ctx);
    for (const JsonReadIssue& issue : ctx.issues) {
        Log::Error("ads.json: \"" + issue.path + "\": " + issue.message);
        reported.push_back(issue.path);
        clean = false;
    }
    auto wasReported = [&reported](const char* name) {
        return std::find(reported.begin(), reported.end(), name) != reported.end();
    };

    // Refers to the live settings, which still hold the old values until SetSettings at the end.
    const Settings& previous = GetSettings();
    auto checkSeconds = [&](const char* name, float& value, float keep) {
        // NaN fails both comparisons and is rejected too. With a previous delay of 1, a value of
        // -2 is logged and replaced by 1.
        if (wasReported(name) || (value >= 0 && value < 1e6f)) return;
        Log::Error(std::string("ads.json: \"") + name + "\" must be a number of seconds from 0, keeping " +
                   std::to_string(keep));
        value = keep;
        clean = false;
    };
    checkSeconds("loadDelaySeconds", next.loadDelaySeconds, previous.loadDelaySeconds);
    checkSeconds("showSeconds", next.showSeconds, previous.showSeconds);

    // Only reports: unlike checkSeconds, it leaves the malformed value in place.
    auto checkId = [&](const char* name, const std::string& value, bool valid, const char* shape) {
        if (valid || wasReported(name)) return;
        Log::Error(std::string("ads.json: \"") + name + "\" is \"" + value + "\", not of the form " + shape);
        clean = false;
    };
    checkId("appId", next.appId, IsValidAppId(next.appId), "<scheme>-<16 digits>~<10 digits>");
    checkId("bannerId", next.bannerId, IsValidAdUnitId(next.bannerId), "<scheme>-<16 digits>/<10 digits>");
    checkId("interstitialId", next.interstitialId, IsValidAdUnitId(next.interstitialId),
            "<scheme>-<16 digits>/<10 digits>");
    checkId("videoId", next.videoId, IsValidAdUnitId(next.videoId), "<scheme>-<16 digits>/<10 digits>");
    checkId("testDeviceId", next.testDeviceId, IsValidTestDeviceId(next.testDeviceId),
            "32 upper-case hexadecimal digits");

    SetSettings(next);
    return clean;
}

}  // namespace Ads
}  // namespace dressup
