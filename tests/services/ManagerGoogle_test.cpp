/*
 * Checks how ManagerGoogle requests, shows and releases a banner, an interstitial and a rewarded
 * video through the Ads layer. The fixture gives Ads short load and show times, and the tests then
 * create a manager, step frames and read the outcome from Ads, the manager's fields or the log.
 * Loading and showing take stepped frames, so the number of frames run decides which state a check
 * sees. The content flags, the manager instance and OnRewardEarned are static and so are not tied
 * to one manager object.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Ads.h"
#include "services/ManagerGoogle.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

class ManagerGoogleTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        RegisterPlatformTypes();
        InstallPlatform();
        Ads::Settings s;
        s.appId = "ca-app-pub-1234567890123456~1234567890";
        s.bannerId = "ca-app-pub-1234567890123456/1000000001";
        s.interstitialId = "ca-app-pub-1234567890123456/1000000002";
        s.videoId = "ca-app-pub-1234567890123456/1000000003";
        s.testDeviceId = "0123456789ABCDEF0123456789ABCDEF";
        // At 60 frames a second a load takes about 6 frames and a shown ad stays up for about 30.
        s.loadDelaySeconds = 0.1f;
        s.showSeconds = 0.5f;
        // Has to come before Start, because a manager makes its first requests as soon as it is
        // created.
        Ads::SetSettings(s);
    }
    // The manager on the test's settings.
    ManagerGoogle& Start() { return engine().CreateObject("ManagerGoogle").AddComponent<ManagerGoogle>(); }
    // The extra frame makes up for the truncation to whole frames: 1.0 gives 61 frames, just over
    // a second.
    void RunSeconds(float s) { Run(static_cast<int>(s * 60) + 1); }
};

TEST_F(ManagerGoogleTest, StartUpInitialisesRequestsAllThreeAndKeepsTheBannerAcrossScenes) {
    // The start-up hook reads the shipped settings file.
    ManagerGoogle::CreateAtStartup();
    ManagerGoogle& ads = *ManagerGoogle::instance;
    EXPECT_TRUE(Ads::IsInitialized());
    EXPECT_EQ(ads.sceneObject().name, "ManagerGoogle");
    EXPECT_EQ(ads.rewardBasedVideo, &RewardBasedVideo::Instance());
    EXPECT_EQ(ads.requestsBuilt(), 3);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    EXPECT_TRUE(ManagerGoogle::contentFlags.childDirected);
    EXPECT_TRUE(ManagerGoogle::contentFlags.generalAudience);
    // What the ad network is asked with carries both flags.
    EXPECT_TRUE(Ads::LastRequest().IsChildDirected());
    EXPECT_EQ(Ads::LastRequest().MaxAdContentRating(), "G");
    // CreateAtStartup has loaded the shipped settings over the fixture's, so the delay is read
    // back instead of taken as 0.1.
    RunSeconds(Ads::GetSettings().loadDelaySeconds + 0.1f);
    EXPECT_TRUE(Ads::IsBannerVisible());
    EXPECT_TRUE(ads.rewardBasedVideo->IsLoaded());
    EXPECT_TRUE(ads.interstitial->IsLoaded());
    engine().ReplaceActiveScene("Other");
    Run(1);
    EXPECT_TRUE(ManagerGoogle::instance);
    EXPECT_TRUE(Ads::IsBannerVisible());
    EXPECT_EQ(ManagerGoogle::instance->rewardBasedVideo, &RewardBasedVideo::Instance());
}

TEST_F(ManagerGoogleTest, ASecondManagerStaysInert) {
    ManagerGoogle& first = Start();
    // Kept only to compare addresses: the second manager must leave the first one's banner in
    // place.
    BannerView* banner = first.bannerView.get();
    SceneObject& o = engine().CreateObject("AnotherManager");
    ManagerGoogle& second = o.AddComponent<ManagerGoogle>();
    EXPECT_EQ(ManagerGoogle::instance.Get(), &first);
    EXPECT_EQ(second.rewardBasedVideo, nullptr);
    EXPECT_EQ(second.requestsBuilt(), 0);
    EXPECT_EQ(first.bannerView.get(), banner);
}

TEST_F(ManagerGoogleTest, InterstitialsAlternateBetweenShowingAndRequesting) {
    ManagerGoogle& ads = Start();
    RunSeconds(0.2f);
    ads.ShowInterstital();
    EXPECT_EQ(Ads::CoveringLabel(), "Interstitial");
    const InterstitialAd* shown = ads.interstitial.get();
    // The ad on screen is used up, so this call requests a replacement. No frame runs before the
    // checks below, which is why the new ad cannot have loaded yet.
    ads.ShowInterstital();
    EXPECT_NE(ads.interstitial.get(), shown) << "a new one was requested";
    EXPECT_FALSE(ads.interstitial->IsLoaded());
    // 61 frames outlast both the 0.5 second show and the 0.1 second load, so the next call finds
    // the replacement ready.
    RunSeconds(1.0f);
    EXPECT_FALSE(Ads::IsCovering());
    ads.ShowInterstital();
    EXPECT_EQ(Ads::CoveringLabel(), "Interstitial");
}

TEST_F(ManagerGoogleTest, AVideoAskedForBeforeItHasLoadedIsOnlyRequested) {
    ManagerGoogle& ads = Start();
    // The reward is handed on once, after the manager's own lines, for the wallet to pay.
    auto delivered = std::make_shared<std::vector<std::string>>();
    // OnRewardEarned is static and can hold this listener after the test body returns, so the
    // listener shares ownership of the list instead of referring to a local.
    ManagerGoogle::OnRewardEarned.Add([delivered](const Reward& r) {
        // The log is counted at the moment of delivery, so the final 1 in "10 coins after 1" shows
        // that the manager had already written its own line.
        delivered->push_back(std::to_string(static_cast<int>(r.amount)) + " " + r.type + " after " +
                             std::to_string(Log::Count(LogLevel::Info, "HandleRewardBasedVideoRewarded event received")));
    });
    ads.ShowRewardBasedVideo();
    Run(1);
    EXPECT_FALSE(Ads::IsCovering());
    RunSeconds(0.2f);
    // The request made at creation and the early press together must lead to a single loaded
    // event.
    EXPECT_EQ(Log::Count(LogLevel::Info, "HandleRewardBasedVideoLoaded event received"), 1);
    ads.ShowRewardBasedVideo();
    RunSeconds(1.0f);
    for (const char* line : {"HandleRewardBasedVideoOpened event received", "<color=red>--Opened</color>",
                             "HandleRewardBasedVideoStarted event received", "<color=red>HandleRewardBasedVideoRewarded</color>",
                             "HandleRewardBasedVideoRewarded event received for 10 coins",
                             "HandleRewardBasedVideoClosed event received"})
        EXPECT_EQ(Log::Count(LogLevel::Info, line), 1) << line;
    EXPECT_EQ(*delivered, std::vector<std::string>{"10 coins after 1"});
    // Nothing asks for a new video after one was shown: the next press does.
    RunSeconds(1.0f);
    EXPECT_FALSE(ads.rewardBasedVideo->IsLoaded());
}

TEST_F(ManagerGoogleTest, NoDeviceIdentifierReachesTheLog) {
    ManagerGoogle& ads = Start();
    RunSeconds(0.2f);
    ads.ShowRewardBasedVideo();
    RunSeconds(1.0f);
    ads.ShowInterstital();
    RunSeconds(1.0f);
    const std::string device = Ads::GetSettings().testDeviceId;
    // An empty search string would be found at position 0 of every line, so the loop below means
    // something only with a real identifier.
    ASSERT_FALSE(device.empty());
    for (const LogLine& l : Log::History()) EXPECT_EQ(l.text.find(device), std::string::npos) << l.text;
}

TEST_F(ManagerGoogleTest, TheContentFlagsComeFromTheSettingsAndStayOnWhenMissing) {
    // The outer braces are left out so that each case below can append its own flags to the same
    // valid fields.
    const std::string ids = R"("appId": "ca-app-pub-0000000000000000~0000000000",
        "bannerId": "ca-app-pub-0000000000000000/0000000001", "interstitialId": "ca-app-pub-0000000000000000/0000000002",
        "videoId": "ca-app-pub-0000000000000000/0000000003", "testDeviceId": "0000000000000000000000000000ABCD",
        "loadDelaySeconds": 1.0, "failLoads": false, "failureMessage": "No fill", "showSeconds": 3.0,
        "rewardAmount": 10, "rewardType": "coins")";
    EXPECT_TRUE(ManagerGoogle::LoadSettings("{" + ids + R"(, "childDirected": true, "generalAudience": true})"));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    // One flag is absent and the other is a number instead of a boolean. Each problem gets its own
    // error, the load returns false and both flags stay on.
    EXPECT_FALSE(ManagerGoogle::LoadSettings("{" + ids + R"(, "generalAudience": 1})"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "ads.json: missing field \"childDirected\""), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "\"generalAudience\" must be true or false"), 1);
    EXPECT_TRUE(ManagerGoogle::contentFlags.childDirected);
    EXPECT_TRUE(ManagerGoogle::contentFlags.generalAudience);
    EXPECT_EQ(Ads::GetSettings().appId, "ca-app-pub-0000000000000000~0000000000");
    // Drops the errors provoked above so that they cannot count towards the later check.
    Log::ClearHistory();
    EXPECT_TRUE(ManagerGoogle::LoadSettings("{" + ids + R"(, "childDirected": false, "generalAudience": true})"));
    EXPECT_FALSE(ManagerGoogle::contentFlags.childDirected);
    // An explicit false is a valid setting: the request goes out without the child-directed flag
    // but logs an error, and the rating stays "G" because the other flag is still on.
    Start();
    EXPECT_GE(Log::Count(LogLevel::Error, "an ad request without the child-directed"), 1);
    EXPECT_FALSE(Ads::LastRequest().IsChildDirected());
    EXPECT_EQ(Ads::LastRequest().MaxAdContentRating(), "G");
}

TEST_F(ManagerGoogleTest, TheFadedInterstitialFadesFirstAndQuitReleasesIt) {
    ManagerGoogle& ads = Start();
    RunSeconds(0.2f);
    ads.StartRoutine(ads.IeShowInterstital());
    Run(30);
    EXPECT_FALSE(Ads::IsCovering()) << "still fading";
    // This is frame 80 in all. An ad stays up for only about 30 frames, so it must have opened
    // after roughly frame 50.
    Run(50);
    EXPECT_EQ(Ads::CoveringLabel(), "Interstitial");
    // Calls the hook directly, so the engine is still running and the manager's ad can be
    // inspected afterwards.
    ads.OnQuit();
    EXPECT_TRUE(ads.interstitial->IsDestroyed());
}

TEST_F(ManagerGoogleTest, AFadedInterstitialThatHasNotLoadedIsRequestedWithoutAFade) {
    ManagerGoogle& ads = Start();
    const InterstitialAd* first = ads.interstitial.get();
    // Nothing has been stepped since Start, so the ad is not loaded. The checks follow at once,
    // which requires the routine to make its request inside StartRoutine.
    ads.StartRoutine(ads.IeShowInterstital());
    EXPECT_NE(ads.interstitial.get(), first);
    EXPECT_EQ(engine().FindObject("AutoFade", true), nullptr);
}

}  // namespace
}  // namespace dressup
