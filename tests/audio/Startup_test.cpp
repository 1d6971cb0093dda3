// The game's start-up hooks: which persistent managers a run makes, and when.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/Registry.h"
#include "audio/AudioTestSupport.h"
#include "audio/MusicController.h"
#include "platform/scene/SceneManager.h"
#include "services/ManagerAnalytics.h"

namespace dressup {
namespace {

class StartupTest : public test::SoundTestBase {
protected:
    void SetUp() override {
        SoundTestBase::SetUp();
        std::filesystem::create_directories(assets_ / "scenes");
        std::ofstream(assets_ / "scenes" / "First.json") << R"({ "objects": [ { "name": "SceneThing" } ] })";
        // One-second clips outlast the single frame the test runs, so the music is still playing
        // when it is checked.
        for (const char* t : {"music_Fantasyland", "music_Rainbow_Forest", "music_Summer_Shower"})
            WriteClip(kEffects, t, 1.0);
        SceneManager::ReadBuildList();
    }
    // Gives the object's place in the engine's list, or -1 when no object has that name. The test
    // reads a smaller place as made earlier.
    static int IndexOf(const std::string& name) {
        const auto& all = Engine::Get().allObjects();
        for (std::size_t i = 0; i < all.size(); ++i)
            if (all[i]->name == name) return static_cast<int>(i);
        return -1;
    }
};

TEST_F(StartupTest, ManagersAreMadeAroundTheFirstSceneAndSurviveSceneLoads) {
    // The hooks are installed before the first scene starts, because one manager has to be made
    // ahead of that scene.
    InstallGame(false);
    ASSERT_TRUE(SceneManager::StartFirstScene("First"));
    const int analytics = IndexOf("ManagerAnalytics"), scene = IndexOf("SceneThing"), audio = IndexOf("__AUDIO__"),
              music = IndexOf("__MusicController__");
    // A missing analytics object would give -1, which is below the scene's place and would pass
    // the order check, hence this check first. A missing sound or music object fails the
    // comparisons by itself.
    ASSERT_GE(analytics, 0);
    ASSERT_GE(scene, 0);
    EXPECT_LT(analytics, scene) << "analytics before the first scene";
    EXPECT_LT(scene, audio) << "sound after it";
    EXPECT_LT(audio, music);
    for (const char* name : {"ManagerAnalytics", "__AUDIO__", "__MusicController__"})
        EXPECT_EQ(engine().FindObject(name)->scene(), &engine().persistentScene()) << name;
    EXPECT_TRUE(ManagerAnalytics::instance);
    EXPECT_TRUE(AudioController::instance);
    EXPECT_TRUE(Quorvin::MusicController::instance);

    Run(1);
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC)) << "the music starts with the first frame";
}

}  // namespace
}  // namespace dressup
