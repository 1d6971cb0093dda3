/*
 * Starts each screen-fade routine from a component in a test scene, then steps the engine frame by
 * frame and checks the overlay the routine drives. The routines hand back no overlay, so the tests
 * look it up by object name, and the canvas above it through its parent. A fade counts as over
 * when the overlay object goes inactive, and its length is the number of frames run until then.
 * One test also follows a fade into a scene change, with and without an advert.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/Platform.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Ads.h"
#include "platform/ui/UI.h"
#include "services/ManagerGoogle.h"
#include "support/EngineFixture.h"
#include "toolkit/ScreenFade.h"

namespace dressup {
namespace {

// Has no behaviour; the tests only need a component on which to call StartRoutine.
class FadeHolder : public Component {};

class ScreenFadeTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Resources::SetAssetsFolder(std::string(DRESSUP_TEST_FIXTURES) + "/scene");
        RegisterPlatformTypes();
        ComponentRegistry::Register<test::Recorder>("Recorder");
        InstallPlatform();
        SceneManager::ReadBuildList();
        holder = &engine().CreateObject("Holder").AddComponent<FadeHolder>();
    }
    // Looks the overlay up afresh at each call and gives null when there is none. Inactive objects
    // must be found too, as the end of a fade is read from the inactive overlay.
    static UIImage* Overlay() {
        SceneObject* o = Engine::Get().FindObject("AutoFade", true);
        return o ? o->GetComponent<UIImage>() : nullptr;
    }
    // Objects already being destroyed are left out, so one on its way out does not count as a
    // leftover.
    static int Count(const std::string& name) {
        int n = 0;
        for (SceneObject* o : Engine::Get().allObjects()) n += !o->isDestroying() && o->name == name;
        return n;
    }
    // Frames until the overlay goes inactive (at most `limit`).
    int FramesUntilUncovered(int limit = 200) {
        // An overlay must exist before the call. The test comes after each frame, so the smallest
        // result is 1; -1 means it was still active after the last frame.
        for (int i = 1; i <= limit; ++i) {
            Run(1);
            if (!Overlay()->sceneObject().activeSelf()) return i;
        }
        return -1;
    }
    FadeHolder* holder = nullptr;
};

TEST_F(ScreenFadeTest, AFadeInCoversTheScreenOverAbout70FramesThenUncoversAtOnce) {
    holder->StartRoutine(StaticParams::AutoFadeOn());
    UIImage* image = Overlay();
    ASSERT_NE(image, nullptr);
    SceneObject* canvasObj = image->transform().parent() ? &image->transform().parent()->sceneObject() : nullptr;
    ASSERT_NE(canvasObj, nullptr);
    EXPECT_EQ(canvasObj->name, "CanvasFade");
    const Canvas* canvas = canvasObj->GetComponent<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->renderMode, RenderMode::ScreenSpaceOverlay);
    EXPECT_EQ(canvas->sortingLayerName, "UI");
    EXPECT_EQ(canvas->sortingOrder, 10000);
    EXPECT_NE(canvasObj->GetComponent<GraphicRaycaster>(), nullptr);
    EXPECT_EQ(image->sceneObject().GetComponent<RectTransform>()->sizeDelta, (Vector2{10000, 10000}));
    Run(35);
    // Alpha starts at 1 of 255 and gains 220 a second: after 35 frames that is 1 + 128.3 = 129.3.
    // One frame adds 3.67, so the tolerance of 1.5 catches a fade that is a single frame off.
    EXPECT_NEAR(image->color.a * 255, 1 + 35 * 220.0f / 60, 1.5f);
    EXPECT_EQ(image->color.r, 0.0f);
    // From 1 to 255 at 3.67 a frame takes about 69.3 frames, hence the bounds of 69 to 71. A fade
    // that never ends returns -1, which makes 34 and fails the lower bound.
    const int frames = 35 + FramesUntilUncovered();
    EXPECT_GE(frames, 69);
    EXPECT_LE(frames, 71);
    // Still opaque at the end: the screen is uncovered by switching the object off, not by fading
    // back.
    EXPECT_FLOAT_EQ(image->color.a, 1.0f);
    EXPECT_EQ(Count("CanvasFade"), 1) << "the canvas stays";
}

TEST_F(ScreenFadeTest, AFadedSceneChangeLoadsWithoutAdsOrAfterAskingForOne) {
    struct Case {
        bool needAds;
    };
    for (const Case c : {Case{false}, Case{true}}) {
        SCOPED_TRACE(c.needAds ? "with an advert" : "without");
        FreshEngine();
        Ads::Settings s;
        // A tenth of a second is about 6 frames, far less than the fade's 69 or more.
        s.loadDelaySeconds = 0.1f;
        Ads::SetSettings(s);
        SceneObject& adsObj = engine().CreateObject("ManagerGoogle");
        adsObj.AddComponent<ManagerGoogle>();
        holder->StartRoutine(StaticParams::AutoFade("Alpha", c.needAds));
        bool coveredBefore = false;
        int frames = 0;
        while (SceneManager::ActiveSceneName() != "Alpha" && frames < 200) {
            // Sampled before each frame, so the frame that changes the scene is not included; an
            // advert is allowed from that frame on and not earlier.
            coveredBefore = coveredBefore || Ads::IsCovering();
            Run(1);
            ++frames;
        }
        EXPECT_EQ(SceneManager::ActiveSceneName(), "Alpha");
        EXPECT_GE(frames, 69);
        EXPECT_FALSE(coveredBefore);
        // The advert was asked for in the frame of the load.
        EXPECT_EQ(Ads::IsCovering(), c.needAds);
    }
}

TEST_F(ScreenFadeTest, AFadeOutStartsOpaqueAndEndsTransparentAndInactive) {
    holder->StartRoutine(StaticParams::AutoFadeOff());
    UIImage* image = Overlay();
    ASSERT_NE(image, nullptr);
    // One step is 220 / 60 of 255, about 0.014, so alpha is still about 0.986 if the first step
    // has already been taken.
    EXPECT_GT(image->color.a, 0.98f) << "opaque, less at most the first step";
    const int frames = FramesUntilUncovered();
    EXPECT_GE(frames, 69);
    EXPECT_LE(frames, 71);
    EXPECT_EQ(image->color.a, 0.0f);
}

TEST_F(ScreenFadeTest, TheReuseFadeFadesTheExistingOverlayOrNothing) {
    // With no overlay in the scene this fade creates nothing.
    holder->StartRoutine(StaticParams::AutoFade());
    EXPECT_EQ(Overlay(), nullptr);
    EXPECT_EQ(Count("CanvasFade"), 0);
    holder->StartRoutine(StaticParams::AutoFadeOn());
    // Runs the first fade to its end, which leaves an inactive overlay for the next call to take
    // up.
    FramesUntilUncovered();
    holder->StartRoutine(StaticParams::AutoFade());
    EXPECT_TRUE(Overlay()->sceneObject().activeSelf());
    EXPECT_GT(Overlay()->color.a, 0.98f);
    EXPECT_EQ(Count("CanvasFade"), 1) << "no new overlay";
    EXPECT_GE(FramesUntilUncovered(), 69);
}

// Unlike the reuse fade, these two each build their own canvas and overlay, even while another is
// present.
TEST_F(ScreenFadeTest, TwoFadesLeaveTwoCanvases) {
    holder->StartRoutine(StaticParams::AutoFadeOn());
    holder->StartRoutine(StaticParams::AutoFadeOff());
    EXPECT_EQ(Count("CanvasFade"), 2);
    EXPECT_EQ(Count("AutoFade"), 2);
}

}  // namespace
}  // namespace dressup
