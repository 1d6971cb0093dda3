// The finger service's start-up hook comes last of the run's managers, after the first scene.
#include <gtest/gtest.h>

#include "app/Registry.h"
#include "draggame/DragTestSupport.h"
#include "game/GameController.h"
#include "game/MapTextLevel.h"
#include "localisation/TextTranslator.h"
#include "platform/scene/SceneManager.h"
#include "tutorial/FingerTutorial.h"

using namespace dressup;
using namespace dressup::test;

namespace {

class GameStartupTest : public DragTest {
protected:
    void SetUp() override {
        DragTest::SetUp();
        SceneManager::ReadBuildList();
    }
    void TearDown() override {
        // The flag is static and outlives the test, so it is cleared here; otherwise a test that
        // installed the game with developer keys would leave them on for the next one.
        GameController::useDeveloperKeys = false;
        DragTest::TearDown();
    }
    // Gives the object's position in the engine's list of all objects, which the order checks
    // compare, or -1 when no object has that name.
    static int IndexOf(const std::string& name) {
        const auto& all = Engine::Get().allObjects();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->name == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(GameStartupTest, TheFingerServiceFollowsTheMusicAfterTheMapHasLoaded) {
    InstallGame(true);
    EXPECT_TRUE(GameController::useDeveloperKeys);
    ASSERT_TRUE(SceneManager::StartFirstScene("Map"));
    const int analytics = IndexOf("ManagerAnalytics"), scene = IndexOf("MapController"), audio = IndexOf("__AUDIO__"),
              music = IndexOf("__MusicController__"), finger = IndexOf("__FingerTutorial__");
    // A missing finger object would read as -1. This check has to stop the test, because the
    // lookup by name further down is dereferenced without a test of its own.
    ASSERT_GE(finger, 0);
    EXPECT_LT(analytics, scene);
    EXPECT_LT(scene, audio);
    EXPECT_LT(audio, music);
    EXPECT_LT(music, finger);
    EXPECT_EQ(engine().FindObject("__FingerTutorial__")->scene(), &engine().persistentScene());
    EXPECT_NE(FingerTutorial::src_fingerTutorialObj, nullptr);

    // The map itself: the second character's play button names the level it needs.
    Run(1);
    SceneObject* caption = engine().FindObject("LevelText_Character2");
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetComponent<UIText>()->text, TextTranslator::Translate("need_Level") + " 2");
    EXPECT_EQ(engine().FindObject("LevelText_Character1")->GetComponent<UIText>()->text, "");
}

TEST_F(GameStartupTest, WithoutTheDeveloperOptionTheTestKeysAreOff) {
    // Set to true first, so the false expected below can only come from InstallGame(false) and not
    // from the flag's starting value.
    GameController::useDeveloperKeys = true;
    InstallGame(false);
    EXPECT_FALSE(GameController::useDeveloperKeys);
}

}  // namespace
