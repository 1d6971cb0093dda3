/*
 * Shows an interstitial in a running platform and inspects the draw list to see that it covers the
 * screen and then goes away. Set-up shortens the advert times, so a few frames carry it from
 * loading to closing.
 */
#include <gtest/gtest.h>

#include "platform/Platform.h"
#include "platform/data/Resources.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderModel.h"
#include "platform/services/Ads.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class AdCoverTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
        RegisterPlatformTypes();
        InstallPlatform();
        Ads::Settings s = Ads::GetSettings();
        s.loadDelaySeconds = 0.1f;
        s.showSeconds = 0.5f;
        Ads::SetSettings(s);
        Ads::Initialize("ca-app-pub-0000000000000000~0000000000");
        Screen::SetSize(800, 600);
        engine().CreateObject("Main Camera").AddComponent<Camera>();
    }
    // Searches from the end, so the rectangle drawn last, on top of the others, is found first.
    // Returns null when none is drawn.
    const DrawCommand* LastCover() {
        const auto& cmds = RenderModel::CurrentDrawList().commands;
        for (std::size_t i = cmds.size(); i-- > 0;)
            if (cmds[i].kind == DrawCommand::Kind::Rect) return &cmds[i];
        return nullptr;
    }
};

TEST_F(AdCoverTest, AShownAdvertCoversTheWholeScreenUntilItCloses) {
    InterstitialAd ad("ca-app-pub-0000000000000000/0000000002");
    ad.LoadAd(AdRequest::Builder().AddTestDevice("0000000000000000000000000000ABCD").Build());
    // These ten frames must outlast the 0.1 s load delay.
    Run(10);
    ASSERT_TRUE(ad.IsLoaded());
    EXPECT_EQ(LastCover(), nullptr);
    ad.Show();
    Run(1);
    const DrawCommand* cover = LastCover();
    ASSERT_NE(cover, nullptr);
    // The far corner (1, 1) of the unit square must land on the far corner of the 800 by 600
    // screen.
    EXPECT_EQ(cover->transform.Apply({1, 1}), (Vector2{800, 600}));
    EXPECT_EQ(RenderModel::CurrentDrawList().commands.back().text, "Interstitial");
    // Together with the frame above, this must outlast the 0.5 s show.
    Run(40);
    EXPECT_FALSE(Ads::IsCovering());
    EXPECT_EQ(LastCover(), nullptr);
}

}  // namespace
