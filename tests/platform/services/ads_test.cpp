/*
 * Steps the simulated ads by hand and checks which events they report, in what order and after how
 * much time. LoadAd and Show only begin something; the outcome is reported later, from Ads::Tick,
 * and the fixture writes each event into one list that the tests compare. The rewarded video is a
 * single shared instance, while interstitials and banners are objects the tests create, and the
 * settings, the clock and the covered screen are common to them. The second half reads settings
 * from JSON and checks the form of identifiers.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Json.h"
#include "platform/services/Ads.h"
#include "services/ManagerGoogle.h"

namespace dressup::test {
namespace {

// Drives Ads without the frame loop: time passes only when a test calls Tick, so delays can be
// checked to the exact step.
class AdsTest : public ::testing::Test {
protected:
    // Starts from a reset engine, so that handlers and loads from an earlier test are gone. The
    // numbers chosen here, 1 s to load, 2 s to show and 25 gems, are the ones the tests count
    // with.
    void SetUp() override {
        Log::SetEchoToStderr(false);
        Engine::Reset();
        Ads::Settings s;
        s.loadDelaySeconds = 1.0f;
        s.showSeconds = 2.0f;
        s.rewardAmount = 25;
        s.rewardType = "gems";
        s.failureMessage = "No fill here";
        Ads::SetSettings(s);
        Ads::Initialize("ca-app-pub-0000000000000000~0000000000");
        Subscribe(RewardBasedVideo::Instance());
        RewardBasedVideo& v = RewardBasedVideo::Instance();
        // Started, completed and rewarded are added here and not in Subscribe, because they belong
        // to the video and not to the events shared by the ad kinds.
        v.OnAdStarted.Add([this] { events.push_back("started"); });
        v.OnAdCompleted.Add([this] { events.push_back("completed"); });
        v.OnAdRewarded.Add([this](const Reward& r) {
            // The amount is cast to int so that the text reads "25"; to_string on a floating-point
            // value would add six decimals.
            events.push_back("rewarded " + std::to_string(static_cast<int>(r.amount)) + " " + r.type);
        });
    }
    // The handlers hold a pointer to this fixture, and the shared video outlives it. The reset
    // drops them before the fixture is destroyed.
    void TearDown() override { Engine::Reset(); }

    // The prefix tells two ads apart in the one list. Each handler keeps its own copy of it, since
    // the parameter is gone when the event comes.
    void Subscribe(AdEvents& e, const std::string& prefix = "") {
        e.OnAdLoaded.Add([this, prefix] { events.push_back(prefix + "loaded"); });
        e.OnAdFailedToLoad.Add([this, prefix](const std::string& m) { events.push_back(prefix + "failed: " + m); });
        e.OnAdOpening.Add([this, prefix] { events.push_back(prefix + "opening"); });
        e.OnAdClosed.Add([this, prefix] { events.push_back(prefix + "closed"); });
        e.OnAdLeavingApplication.Add([this, prefix] { events.push_back(prefix + "left"); });
    }
    // Ticks and returns what was reported during them.
    std::vector<std::string> Tick(float dt, int times = 1) {
        // What was recorded before the call is thrown away. An event sent from inside Show or
        // LoadAd would therefore be missing from the result, which makes the tests notice events
        // that come too early.
        events.clear();
        for (int i = 0; i < times; ++i) Ads::Tick(dt);
        return events;
    }
    static AdRequest Request() { return AdRequest::Builder().AddTestDevice("0000000000000000000000000000ABCD").Build(); }

    std::vector<std::string> events;
    using Events = std::vector<std::string>;
};

TEST_F(AdsTest, RewardedVideoLoadsThenShowsInOrder) {
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_EQ(Tick(0.5f), Events{});
    EXPECT_FALSE(video.IsLoaded());
    EXPECT_EQ(Tick(0.5f), Events{"loaded"});
    EXPECT_TRUE(video.IsLoaded());

    video.Show();
    // The screen counts as covered as soon as Show returns, before the opening event is reported
    // in the next tick.
    EXPECT_TRUE(Ads::IsCovering());
    EXPECT_EQ(Ads::CoveringLabel(), "Rewarded video");
    EXPECT_FALSE(video.IsLoaded());  // one show per load
    EXPECT_TRUE(events.empty() || events == Events{"loaded"});  // nothing reported from inside Show
    EXPECT_EQ(Tick(0.5f), (Events{"opening", "started"}));
    EXPECT_EQ(Tick(1.0f), Events{});
    EXPECT_TRUE(Ads::IsCovering());
    // The half second of the first tick counts too: 0.5 + 1.0 + 0.5 = 2 s since Show. The three
    // closing events come in one tick, with the reward before closed.
    EXPECT_EQ(Tick(0.5f), (Events{"completed", "rewarded 25 gems", "closed"}));
    EXPECT_FALSE(Ads::IsCovering());
    // Five more seconds stay silent: the video does not load another ad by itself.
    EXPECT_EQ(Tick(5.0f), Events{});

    video.Show();  // nothing loaded any more
    EXPECT_FALSE(Ads::IsCovering());
    EXPECT_EQ(Tick(5.0f), Events{});
}

TEST_F(AdsTest, TimesCountInFramesWithoutDrift) {
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    // 1/60 has no exact float value, so sixty of them need not add up to exactly 1. The load must
    // still not come at frame 59 or slip to frame 61.
    EXPECT_EQ(Tick(1.0f / 60, 59), Events{});
    EXPECT_EQ(Tick(1.0f / 60), Events{"loaded"});  // 1 s at 60 fps is frame 60
    video.Show();
    // Opening and started come in the first of these 119 ticks. The end may not come until tick
    // 120, which is 120 / 60 = 2 s after Show.
    EXPECT_EQ(Tick(1.0f / 60, 119), (Events{"opening", "started"}));
    EXPECT_EQ(Tick(1.0f / 60), (Events{"completed", "rewarded 25 gems", "closed"}));  // 2 s: frame 120
}

TEST_F(AdsTest, FailedLoadReportsTheMessageAndShowDoesNothing) {
    Ads::Settings s = Ads::GetSettings();
    s.failLoads = true;
    Ads::SetSettings(s);
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    // A failure takes the same delay as a success and brings the message from the settings. It is
    // reported once and not tried again, as the later ticks show.
    EXPECT_EQ(Tick(1.0f), Events{"failed: No fill here"});
    EXPECT_FALSE(video.IsLoaded());
    video.Show();
    EXPECT_FALSE(Ads::IsCovering());
    EXPECT_EQ(Tick(5.0f), Events{});

    // A later request is a new attempt, with the settings of its own time.
    s.failLoads = false;
    Ads::SetSettings(s);
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    EXPECT_EQ(Tick(1.0f), Events{"loaded"});
}

TEST_F(AdsTest, LoadsBeforeInitialisingFail) {
    Engine::Reset();
    // The reset removed the handlers from SetUp along with the initialisation, so they have to be
    // added again to hear the failure.
    Subscribe(RewardBasedVideo::Instance());
    RewardBasedVideo::Instance().LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    // The refusal comes as an ordinary failed event during a tick, so a caller needs only one way
    // of handling failures.
    const Events got = Tick(1.0f);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_NE(got[0].find("not initialized"), std::string::npos) << got[0];
}

TEST_F(AdsTest, LoadWhileLoadingOrLoadedIsIgnored) {
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    EXPECT_EQ(Tick(0.75f), Events{});
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");  // does not restart the delay
    // 0.75 + 0.25 = 1 s since the first request. Had the second request restarted the delay, the
    // ad would come only at 1.75 s.
    EXPECT_EQ(Tick(0.25f), Events{"loaded"});
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    // A request for an ad that is already loaded gives no second loaded event and does not lose
    // the ad.
    EXPECT_EQ(Tick(2.0f), Events{});
    EXPECT_TRUE(video.IsLoaded());
}

TEST_F(AdsTest, InterstitialLoadShowDestroy) {
    auto ad = std::make_unique<InterstitialAd>("ca-app-pub-0000000000000000/0000000002");
    // The "i:" prefix also shows that nothing from the shared video gets into these lists.
    Subscribe(*ad, "i:");
    ad->LoadAd(Request());
    EXPECT_EQ(Tick(1.0f), Events{"i:loaded"});
    ASSERT_TRUE(ad->IsLoaded());
    ad->Show();
    EXPECT_EQ(Ads::CoveringLabel(), "Interstitial");
    // An interstitial reports only opening and closed, with no start, completion or reward, and
    // stays for the same 2 s as the video.
    EXPECT_EQ(Tick(1.0f), Events{"i:opening"});
    EXPECT_EQ(Tick(1.0f), Events{"i:closed"});
    EXPECT_FALSE(ad->IsLoaded());
    ad->Show();
    EXPECT_FALSE(Ads::IsCovering());

    ad->LoadAd(Request());
    EXPECT_EQ(Tick(1.0f), Events{"i:loaded"});
    ad->Show();
    EXPECT_EQ(Tick(0.5f), Events{"i:opening"});
    ad->Destroy();  // on quit, mid-show: the screen is free at once, nothing more is reported
    EXPECT_TRUE(ad->IsDestroyed());
    EXPECT_FALSE(Ads::IsCovering());
    // Destroy is final: a later load and show do nothing and report nothing, not even a failure.
    ad->LoadAd(Request());
    ad->Show();
    EXPECT_EQ(Tick(5.0f), Events{});
    EXPECT_FALSE(ad->IsLoaded());
}

TEST_F(AdsTest, OnlyOneAdCoversTheScreenAtATime) {
    InterstitialAd ad("ca-app-pub-0000000000000000/0000000002");
    Subscribe(ad, "i:");
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    ad.LoadAd(Request());
    Tick(1.0f);
    video.Show();
    ad.Show();  // ignored: the video is on screen
    // A refused Show does not use up the load, so the same ad can be shown once the video has
    // closed.
    EXPECT_TRUE(ad.IsLoaded());
    // Tick collects both steps into one list, so this covers the whole show. There is no i: event
    // in it, so the refused interstitial was not put in a queue.
    EXPECT_EQ(Tick(2.0f, 2), (Events{"opening", "started", "completed", "rewarded 25 gems", "closed"}));
    ad.Show();
    EXPECT_EQ(Tick(0.1f), Events{"i:opening"});
}

TEST_F(AdsTest, HandlersMayReplaceTheAdTheyHearFrom) {
    // As the ad manager does: a new interstitial object for every request, the old one dropped.
    std::unique_ptr<InterstitialAd> ad;
    int loads = 0;
    // A std::function held in a local variable, so that the handler can call it again by
    // reference. Each call replaces ad and thereby destroys the object before it.
    std::function<void()> request = [&] {
        ad = std::make_unique<InterstitialAd>("ca-app-pub-0000000000000000/0000000002");
        ad->OnAdLoaded.Add([&] {
            // Loads 1 and 2 ask for another ad and load 3 stops. The handler is stored in the ad
            // it destroys, so the call to request() must stay its last action. The code that
            // reports events has to cope with its ad vanishing as well.
            if (++loads < 3) request();  // destroys the object that is reporting
        });
        ad->LoadAd(Request());
    };
    request();
    // Three seconds are enough for three loads of 1 s. The two further ticks show that nothing
    // more comes.
    for (int i = 0; i < 5; ++i) Ads::Tick(1.0f);
    EXPECT_EQ(loads, 3);
    // The third ad was never replaced, so it must still be there and loaded.
    EXPECT_TRUE(ad->IsLoaded());
}

TEST_F(AdsTest, BannerIsVisibleOnceLoadedUnlessHidden) {
    BannerView banner("ca-app-pub-0000000000000000/0000000001", AdSize::Banner, AdPosition::Bottom);
    Subscribe(banner, "b:");
    banner.LoadAd(Request());
    // Showing a banner that is still loading is allowed. It simply stays invisible until the load
    // is done and then appears without another call.
    banner.Show();
    EXPECT_FALSE(banner.IsVisible());
    EXPECT_EQ(Tick(1.0f), Events{"b:loaded"});
    EXPECT_TRUE(banner.IsVisible());
    EXPECT_TRUE(Ads::IsBannerVisible());
    EXPECT_EQ(banner.Position(), AdPosition::Bottom);
    banner.Hide();
    // Hiding keeps the ad: the next Show makes it visible at once, with no new load.
    EXPECT_FALSE(Ads::IsBannerVisible());
    banner.Show();
    EXPECT_TRUE(Ads::IsBannerVisible());
    EXPECT_FALSE(Ads::IsCovering());  // a banner never covers the game
    // Destroying the banner also clears the common visible state, so the game does not keep room
    // for an ad that is gone.
    banner.Destroy();
    EXPECT_FALSE(Ads::IsBannerVisible());
}

TEST_F(AdsTest, ClickingTheAdLeavesTheApplication) {
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    Tick(1.0f);
    video.Show();
    Tick(0.5f);
    // Between ticks, like Show, so the left event is held back until the next Tick.
    Ads::SimulateClick();
    EXPECT_EQ(Tick(0.5f), Events{"left"});
    // The click neither pauses nor ends the show: 0.5 + 0.5 + 1.0 = 2 s, and the reward still
    // comes.
    EXPECT_EQ(Tick(1.0f), (Events{"completed", "rewarded 25 gems", "closed"}));
}

TEST_F(AdsTest, MemberHandlersOfAnObjectAreRemovedByThePair) {
    struct Wallet {
        int coins = 0;
        void OnRewarded(const Reward& r) { coins += static_cast<int>(r.amount); }
    } wallet;
    RewardBasedVideo& video = RewardBasedVideo::Instance();
    // The pair of object and member function identifies the handler, so it can be removed later
    // without keeping a handle. The object must live as long as the handler is registered.
    video.OnAdRewarded.Add(&wallet, &Wallet::OnRewarded);
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    Tick(1.0f);
    video.Show();
    // One tick longer than the whole show still delivers everything on the way, including the
    // reward.
    Tick(3.0f);
    EXPECT_EQ(wallet.coins, 25);
    video.OnAdRewarded.Remove(&wallet, &Wallet::OnRewarded);
    video.LoadAd(Request(), "ca-app-pub-0000000000000000/0000000003");
    Tick(1.0f);
    video.Show();
    Tick(3.0f);
    // A second full show leaves the 25 coins as they are, so Remove found its handler. If it had
    // not, the sum would be 50.
    EXPECT_EQ(wallet.coins, 25);
}

// ---- settings ----

TEST_F(AdsTest, TheShippedSettingsFileIsClean) {
    const auto text = Files::ReadAllText(Files::Combine(DRESSUP_ASSETS_DIR, "ads.json"));
    ASSERT_TRUE(text.has_value());
    // Cleared just before the load, so the count of errors below belongs to this file alone.
    Log::ClearHistory();
    // The file also holds the game's content flags, which the ad manager takes out first.
    EXPECT_TRUE(ManagerGoogle::LoadSettings(*text));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    const Ads::Settings& s = Ads::GetSettings();
    // Loading does not refuse an identifier of the wrong form, so the forms are checked one by one
    // here.
    EXPECT_TRUE(Ads::IsValidAppId(s.appId));
    EXPECT_TRUE(Ads::IsValidAdUnitId(s.bannerId));
    EXPECT_TRUE(Ads::IsValidAdUnitId(s.interstitialId));
    EXPECT_TRUE(Ads::IsValidAdUnitId(s.videoId));
    EXPECT_TRUE(Ads::IsValidTestDeviceId(s.testDeviceId));
    EXPECT_NE(s.bannerId, s.interstitialId);
    EXPECT_NE(s.interstitialId, s.videoId);
}

// Gives a complete settings text, or one with a single member changed. A key alone removes that
// member; a key with JSON text sets it, so "showSeconds" with "\"long\"" turns the number into a
// string and "extraId" with "\"x\"" adds a member that was not there.
std::string SettingsText(const std::string& replaceKey = "", const std::string& withText = "") {
    ordered_json j = {{"appId", "ca-app-pub-1234567890123456~1234567890"},
                      {"bannerId", "ca-app-pub-1234567890123456/0000000001"},
                      {"interstitialId", "ca-app-pub-1234567890123456/0000000002"},
                      {"videoId", "ca-app-pub-1234567890123456/0000000003"},
                      {"testDeviceId", "0123456789ABCDEF0123456789ABCDEF"},
                      {"loadDelaySeconds", 0.5},
                      {"failLoads", true},
                      {"failureMessage", "Network error"},
                      {"showSeconds", 4.0},
                      {"rewardAmount", 30},
                      {"rewardType", "coins"}};
    if (!replaceKey.empty()) {
        if (withText.empty()) j.erase(replaceKey);
        else j[replaceKey] = ordered_json::parse(withText);
    }
    return j.dump(2);
}

// The delay, show time and message differ from those in SetUp, so finding them shows that they
// came from the text.
TEST_F(AdsTest, SettingsAreReadFromText) {
    EXPECT_TRUE(Ads::LoadSettingsJson(SettingsText()));
    const Ads::Settings& s = Ads::GetSettings();
    EXPECT_EQ(s.videoId, "ca-app-pub-1234567890123456/0000000003");
    EXPECT_FLOAT_EQ(s.loadDelaySeconds, 0.5f);
    EXPECT_TRUE(s.failLoads);
    EXPECT_EQ(s.failureMessage, "Network error");
    EXPECT_FLOAT_EQ(s.showSeconds, 4.0f);
    EXPECT_DOUBLE_EQ(s.rewardAmount, 30);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

TEST_F(AdsTest, BadSettingsAreLoggedAndKeepTheirPreviousValue) {
    // key and json go to SettingsText, and logged is a part of the one error line that must
    // follow.
    struct Case { const char* key; const char* json; const char* logged; bool keepsPrevious; };
    const Case cases[] = {
        {"videoId", "", "missing field \"videoId\"", true},
        {"showSeconds", "\"long\"", "\"showSeconds\": expected a number", true},
        {"loadDelaySeconds", "-1", "\"loadDelaySeconds\" must be", true},
        {"failLoads", "\"yes\"", "\"failLoads\": expected a boolean", true},
        {"appId", "\"my-app\"", "\"appId\" is \"my-app\", not of the form", false},  // logged, still used
        {"bannerId", "\"ca-app-pub-123/1\"", "\"bannerId\"", false},
        {"testDeviceId", "\"0123456789abcdef0123456789abcdef\"", "\"testDeviceId\"", false},
        {"extraId", "\"x\"", "\"extraId\": unknown field", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Engine::Reset();
        // Taken as a copy, so that the load below cannot change what the comparison holds.
        const Ads::Settings before = Ads::GetSettings();
        Log::ClearHistory();
        // False means that at least one member was wrong, not that the text was refused: the rest
        // is still applied, as the check on failureMessage shows.
        EXPECT_FALSE(Ads::LoadSettingsJson(SettingsText(c.key, c.json)));
        // On a failure the last logged line is printed, which usually names the unexpected error.
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1) << (Log::History().empty() ? "" : Log::History().back().text);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.logged), 1);
        const Ads::Settings& after = Ads::GetSettings();
        // The other members were applied.
        EXPECT_EQ(after.failureMessage, "Network error");
        if (std::string(c.key) == "videoId") { EXPECT_EQ(after.videoId, before.videoId); }
        if (std::string(c.key) == "showSeconds") { EXPECT_EQ(after.showSeconds, before.showSeconds); }
        if (std::string(c.key) == "loadDelaySeconds") { EXPECT_EQ(after.loadDelaySeconds, before.loadDelaySeconds); }
        if (std::string(c.key) == "failLoads") { EXPECT_EQ(after.failLoads, before.failLoads); }
        // An identifier of the wrong form is taken over although it is logged, unlike a number or
        // flag that cannot be used.
        if (std::string(c.key) == "appId") { EXPECT_EQ(after.appId, "my-app"); }
    }
}

TEST_F(AdsTest, UnreadableSettingsChangeNothing) {
    // Sets known values first, so that "unchanged" can be told from settings never loaded.
    ASSERT_TRUE(Ads::LoadSettingsJson(SettingsText()));
    // JSON that breaks off, JSON that is not an object, and no text at all. In each case there is
    // nothing to apply member by member, so the settings stay as a whole.
    for (const char* text : {"{\"appId\": ", "[]", ""}) {
        Log::ClearHistory();
        EXPECT_FALSE(Ads::LoadSettingsJson(text));
        EXPECT_EQ(Log::Count(LogLevel::Error, "ads.json"), 1) << text;
        EXPECT_EQ(Ads::GetSettings().failureMessage, "Network error");
    }
}

// An app id has 16 digits, a tilde and 10 digits; a unit id has a slash in place of the tilde. A
// test device id has 32 hexadecimal digits in capitals. The wrong ones each break one rule, such
// as a digit too many or too few, the other separator, a missing prefix, small letters or a G.
TEST(AdsIds, ShapesOfIdentifiers) {
    EXPECT_TRUE(Ads::IsValidAppId("ca-app-pub-0000000000000000~0000000000"));
    EXPECT_FALSE(Ads::IsValidAppId("ca-app-pub-0000000000000000/0000000000"));  // a unit id
    EXPECT_FALSE(Ads::IsValidAppId("ca-app-pub-000000000000000~0000000000"));   // 15 digits
    EXPECT_FALSE(Ads::IsValidAppId("ca-app-pub-0000000000000000~00000000001"));
    EXPECT_FALSE(Ads::IsValidAppId("-0000000000000000~0000000000"));
    EXPECT_FALSE(Ads::IsValidAppId(""));
    EXPECT_TRUE(Ads::IsValidAdUnitId("ca-app-pub-0000000000000000/0000000001"));
    EXPECT_FALSE(Ads::IsValidAdUnitId("ca-app-pub-0000000000000000~0000000001"));
    EXPECT_FALSE(Ads::IsValidAdUnitId("ca-app-pub-00000000000000x0/0000000001"));
    EXPECT_TRUE(Ads::IsValidTestDeviceId("0000000000000000000000000000ABCD"));
    EXPECT_FALSE(Ads::IsValidTestDeviceId("0000000000000000000000000000abcd"));
    EXPECT_FALSE(Ads::IsValidTestDeviceId("0000000000000000000000000000ABC"));
    EXPECT_FALSE(Ads::IsValidTestDeviceId("0000000000000000000000000000ABCG"));
}

}  // namespace
}  // namespace dressup::test
