#include <gtest/gtest.h>

#include "audio/AudioController.h"
#include "audio/AudioTestSupport.h"
#include "audio/MusicController.h"
#include "audio/SoundSwitches.h"
#include "platform/data/Prefs.h"

namespace dressup {
namespace {

const char* const kTracks[] = {"music_Fantasyland", "music_Rainbow_Forest", "music_Summer_Shower"};

class SoundSwitchesTest : public test::SoundTestBase {
protected:
    void SetUp() override {
        SoundTestBase::SetUp();
        for (const char* t : kTracks) WriteClip(kEffects, t, 2.0);
        WriteClip(kEffects, "btn_1", 0.5);
        StartAudio();
    }
    // Every object of the scene (persistent ones included) named as a sound.
    int SoundObjects() {
        int n = 0;
        for (SceneObject* obj : engine().allObjects())
            if (!obj->isDestroying() && obj->name.rfind("__SOUND[", 0) == 0) ++n;
        return n;
    }
    static int Live(StreamGroup group) {
        int n = 0;
        for (const auto& r : AudioController::list_CurClips)
            if (r && r->curStreamGroup == group) ++n;
        return n;
    }
};

TEST_F(SoundSwitchesTest, AFreshDataFolderHasEverySoundOn) {
    EXPECT_TRUE(SoundSwitches::IsOn(StreamGroup::MUSIC));
    EXPECT_TRUE(SoundSwitches::IsOn(StreamGroup::FX));
    EXPECT_TRUE(AudioController::Play("btn_1"));
}

// Each switch silences only its own group, makes nothing while off, and takes the sounds
// already playing with it; the other group goes on as before.
TEST_F(SoundSwitchesTest, EachSwitchStopsAndMakesNoSoundOfItsGroupOnly) {
    struct Case {
        StreamGroup off;
        const char* key;
    };
    for (const Case c : {Case{StreamGroup::FX, SoundSwitches::kEffectsOffKey},
                         Case{StreamGroup::MUSIC, SoundSwitches::kMusicOffKey}}) {
        SCOPED_TRACE(c.key);
        const StreamGroup other = c.off == StreamGroup::FX ? StreamGroup::MUSIC : StreamGroup::FX;
        AudioController::Play("btn_1", c.off).Loop(true).Start();
        AudioController::Play("btn_1", other).Loop(true).Start();
        ASSERT_EQ(Live(c.off), 1);

        SoundSwitches::Set(c.off, false);
        EXPECT_EQ(Prefs::GetInt(c.key), 1);
        EXPECT_EQ(Live(c.off), 0) << "the playing sound of the switched-off group is gone";
        EXPECT_EQ(Live(other), 1);
        EXPECT_FALSE(AudioController::Play("btn_1", c.off)) << "none made while off";
        Run(1);
        EXPECT_EQ(SoundObjects(), 1) << "only the other group's sound object is left";

        SoundSwitches::Set(c.off, true);
        EXPECT_EQ(Prefs::GetInt(c.key), 0);
        EXPECT_TRUE(AudioController::Play("btn_1", c.off).Start());
        AudioController::Release(false);
        Run(1);
    }
}

TEST_F(SoundSwitchesTest, EffectsOffMeansThePlainPlayMakesNothing) {
    SoundSwitches::Set(StreamGroup::FX, false);
    EXPECT_FALSE(AudioController::Play("btn_1"));
    AudioController::Play("btn_1").Group(StreamGroup::FX).Start();  // a caller's chain stays harmless
    Run(1);
    EXPECT_EQ(SoundObjects(), 0);
    EXPECT_TRUE(AudioController::list_CurClips.empty());
}

// The music controller makes no track while the music is off, also from its first frame (a
// restart with the switch kept off), and starts one in the frame after it is switched on.
TEST_F(SoundSwitchesTest, MusicWaitsWhileOffAndResumesWhenSwitchedOn) {
    SoundSwitches::Set(StreamGroup::MUSIC, false);
    Quorvin::MusicController::CreateAtStartup();
    Run(60);
    EXPECT_EQ(Live(StreamGroup::MUSIC), 0);
    EXPECT_EQ(SoundObjects(), 0);

    SoundSwitches::Set(StreamGroup::MUSIC, true);
    Run(1);
    ASSERT_EQ(Live(StreamGroup::MUSIC), 1);
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC));

    SoundSwitches::Set(StreamGroup::MUSIC, false);
    Run(5);
    EXPECT_EQ(Live(StreamGroup::MUSIC), 0) << "switched off mid-track: it stops and no next track starts";
    EXPECT_EQ(SoundObjects(), 0);
}

}  // namespace
}  // namespace dressup
