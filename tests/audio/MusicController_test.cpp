/*
 * Checks that background music starts by itself, moves from track to track without a gap or an
 * immediate repeat, and carries on across a scene change. Clips are written to disk, StartMusic
 * brings up the audio controller and after it the music controller, and then frames are stepped.
 * What plays is read from the audio controller's list of live sounds and compared with `last`, the
 * music controller's record of its pick. Frames are a sixtieth of a second long, so clip lengths
 * and frame counts have to be changed together.
 */
#include <gtest/gtest.h>

#include <set>

#include "audio/AudioController.h"
#include "audio/AudioTestSupport.h"
#include "audio/MusicController.h"
#include "platform/core/Log.h"

namespace dressup {
namespace {

const char* const kTracks[] = {"music_Fantasyland", "music_Rainbow_Forest", "music_Summer_Shower"};
// A seed whose first pick is not music_Rainbow_Forest.
constexpr std::uint32_t kFirstPickMisses = 7;

class MusicControllerTest : public test::SoundTestBase {
protected:
    void SetUp() override {
        SoundTestBase::SetUp();
        // Track picks draw on the shared random generator, so a fixed seed gives the same order of
        // tracks on each run.
        Random::Seed(7);
    }
    void StartMusic() {
        StartAudio();
        Quorvin::MusicController::CreateAtStartup();
    }
    static Quorvin::MusicController& Music() { return *Quorvin::MusicController::instance; }
    // The live music sounds.
    static std::vector<AudioHandler*> MusicSounds() {
        std::vector<AudioHandler*> out;
        // An entry may be an empty handle, so it is tested before its group is read. The raw
        // pointers handed out are good only as long as the sounds live.
        for (const auto& r : AudioController::list_CurClips)
            if (r && r->curStreamGroup == StreamGroup::MUSIC) out.push_back(r.Get());
        return out;
    }
};

TEST_F(MusicControllerTest, FirstTrackPlaysAsPersistentHalfVolumeMusic) {
    for (const char* t : kTracks) WriteClip(kEffects, t, 0.5);
    StartMusic();
    SceneObject* obj = engine().FindObject("__MusicController__");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->scene(), &engine().persistentScene());
    EXPECT_TRUE(MusicSounds().empty()) << "nothing before the first frame";
    Run(1);
    const std::vector<AudioHandler*> music = MusicSounds();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0]->aus->clip->name, Music().last);
    EXPECT_FLOAT_EQ(music[0]->aus->volume, 0.5f);
    // A looping clip would not end, and the change to the next track hangs on the end of this one.
    EXPECT_FALSE(music[0]->aus->loop);
    EXPECT_EQ(music[0]->sceneObject().scene(), &engine().persistentScene());
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC));
}

TEST_F(MusicControllerTest, EachNextTrackDiffersFromThePreviousAndOnlyOnePlays) {
    for (const char* t : kTracks) WriteClip(kEffects, t, 0.2);
    StartMusic();
    std::vector<std::string> started;  // the clip of every new music sound
    AudioHandler* current = nullptr;
    // Ten seconds of frames. A 0.2 s track covers 12 frames, so about 50 tracks fit in 600; the 40
    // asked for below allow 15 frames each, three more than the clip needs.
    for (int frame = 0; frame < 60 * 10; ++frame) {
        Run(1);
        const std::vector<AudioHandler*> music = MusicSounds();
        ASSERT_EQ(music.size(), 1u) << "one track at a time, no frame without one; frame " << frame;
        ASSERT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC)) << "frame " << frame;
        if (music[0] != current) {
            current = music[0];
            started.push_back(current->aus->clip->name);
        }
    }
    ASSERT_GE(started.size(), 40u);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < started.size(); ++i) {
        seen.insert(started[i]);
        if (i > 0) {
            EXPECT_NE(started[i], started[i - 1]) << "change " << i;
        }
    }
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(MusicControllerTest, SceneChangeNeitherRestartsNorDoublesTheMusic) {
    for (const char* t : kTracks) WriteClip(kEffects, t, 2.0);
    StartMusic();
    // The whole test runs 40 frames, or 0.67 s, well inside a 2 s clip. A different sound at the
    // end could therefore not be a normal change of track.
    Run(30);
    ASSERT_EQ(MusicSounds().size(), 1u);
    AudioHandler* playing = MusicSounds()[0];
    const float position = playing->aus->time();
    engine().ReplaceActiveScene("Next");
    Run(10);
    ASSERT_EQ(MusicSounds().size(), 1u);
    EXPECT_EQ(MusicSounds()[0], playing);
    EXPECT_GT(playing->aus->time(), position);
}

TEST_F(MusicControllerTest, OtherSoundsDoNotHoldBackTheNextTrack) {
    for (const char* t : kTracks) WriteClip(kEffects, t, 0.3);
    WriteClip(kEffects, "wear", 0.1);
    StartMusic();
    Run(1);
    // The looped effect is still alive when the track ends, so a controller that waited for
    // complete silence would not move on.
    AudioController::Play("wear").Loop(true).Start();
    const std::string first = Music().last;
    Run(19);  // the first track ends at 0.3 s
    EXPECT_NE(Music().last, first);
    EXPECT_EQ(MusicSounds().size(), 1u);
}

TEST_F(MusicControllerTest, MissingTracksAreRetriedWithAnotherNameEveryFrame) {
    WriteClip(kEffects, "music_Rainbow_Forest", 5.0);
    // Seeding again just before the start puts the generator at a known point, whatever has been
    // drawn since SetUp.
    Random::Seed(kFirstPickMisses);
    StartMusic();
    Run(30);
    ASSERT_EQ(MusicSounds().size(), 1u);
    EXPECT_EQ(MusicSounds()[0]->aus->clip->name, "music_Rainbow_Forest");
    EXPECT_EQ(Music().last, "music_Rainbow_Forest");
    int misses = 0;
    for (const LogLine& line : Log::History())
        if (line.text.rfind("ЗВУК НЕ НАЙДЕН ", 0) == 0) {
            ++misses;
            EXPECT_TRUE(line.text == "ЗВУК НЕ НАЙДЕН music_Fantasyland" || line.text == "ЗВУК НЕ НАЙДЕН music_Summer_Shower")
                << line.text;
        }
    EXPECT_GE(misses, 1) << "the first pick found its track: nothing was retried";
}

// In the browser the tracks arrive after the first frame: until then there is no music and no
// error line, and the first track to arrive starts at once.
TEST_F(MusicControllerTest, WaitsQuietlyForTracksThatArriveLater) {
    // A loaded effect must not be taken for a track: with "wear" alone the controller has to keep
    // waiting.
    WriteClip(kEffects, "wear", 0.1);
    StartMusic();
    Run(30);
    EXPECT_TRUE(MusicSounds().empty());
    for (const LogLine& line : Log::History()) EXPECT_EQ(line.text.rfind("ЗВУК НЕ НАЙДЕН ", 0), std::string::npos) << line.text;

    for (const char* t : kTracks) WriteClip(kEffects, t, 2.0);
    // The result counts the clips newly added, here the three tracks. "wear" was loaded at the
    // start and brings the list to four.
    EXPECT_EQ(AudioController::LoadArrivedClips(), 3);
    EXPECT_EQ(AudioController::LoadArrivedClips(), 0) << "clips already loaded are not added twice";
    EXPECT_EQ(AudioController::list_srcClips.size(), 4u);
    Run(1);
    ASSERT_EQ(MusicSounds().size(), 1u);
    EXPECT_EQ(MusicSounds()[0]->aus->clip->name, Music().last);
    EXPECT_TRUE(AudioController::HasClip(Music().last));
}

}  // namespace
}  // namespace dressup
