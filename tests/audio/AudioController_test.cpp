/*
 * Checks the sound controller over short generated clips: lookup by name, start, completion,
 * stopping, release by group, and scene or engine changes. SetUp writes the clips and starts the
 * controller. The tests then advance frames and compare three views of a sound: its
 * "__SOUND[clip]" object, its entry in list_CurClips and IsSoundPlaying. The views need not change
 * together: after a stop or release, the tests run one more frame before they expect the object to
 * be gone.
 */
#include <gtest/gtest.h>

#include "audio/AudioController.h"
#include "audio/AudioTestSupport.h"
#include "platform/core/Log.h"

namespace dressup {
namespace {

class AudioControllerTest : public test::SoundTestBase {
protected:
    // The clips have to be on disk before StartAudio, which loads them. Tests depend on these
    // lengths, so changing one can break the timing checks below.
    void SetUp() override {
        SoundTestBase::SetUp();
        WriteClip(kEffects, "btn_1", 0.25);
        WriteClip(kEffects, "wear", 0.5);
        WriteClip(kEffects, "drag_Start", 0.2);
        WriteClip(kVoiced, "drag_Start", 0.75);  // shadows the effect of the same name
        WriteClip(kEffects, "music_Fantasyland", 1.0);
        StartAudio();
    }
    static SceneObject* SoundObject(const std::string& clip) { return Engine::Get().FindObject("__SOUND[" + clip + "]"); }
    // Counts only the entries whose sound still exists. Comparing this with the list's size shows
    // whether dead entries were left behind.
    static std::size_t LiveCount() {
        std::size_t n = 0;
        for (const auto& r : AudioController::list_CurClips) n += r ? 1 : 0;
        return n;
    }
};

TEST_F(AudioControllerTest, StartUpLoadsTheVoicedFolderFirstSoItsClipWins) {
    // One voiced clip and four effects make five: both clips named "drag_Start" are loaded, and
    // the order decides which one Play finds.
    ASSERT_EQ(AudioController::list_srcClips.size(), 5u);
    EXPECT_EQ(AudioController::list_srcClips.front()->name, "drag_Start");
    SceneObject* audio = engine().FindObject("__AUDIO__");
    ASSERT_NE(audio, nullptr);
    // Being in the persistent scene is what lets the controller outlive a scene change.
    EXPECT_EQ(audio->scene(), &engine().persistentScene());
    EXPECT_EQ(AudioController::instance.Get(), audio->GetComponent<AudioController>());

    AudioHandlerRef h = AudioController::Play("drag_Start");
    ASSERT_TRUE(h);
    // The two clips of this name last 0.75 s and 0.2 s, so the handler's length tells which one
    // was found.
    EXPECT_FLOAT_EQ(static_cast<float>(h), 0.75f) << "the clip of Sounds/Multilanguage/Russian";
}

TEST_F(AudioControllerTest, PlayMakesASilentRegisteredSoundNamedAfterItsClip) {
    AudioHandlerRef h = AudioController::Play("btn_1");
    ASSERT_TRUE(h);
    SceneObject* obj = SoundObject("btn_1");
    ASSERT_NE(obj, nullptr);
    EXPECT_EQ(obj->scene(), &engine().activeScene());
    EXPECT_EQ(obj->GetComponents<AudioSource>().size(), 1u);
    EXPECT_EQ(h->aus.Get(), obj->GetComponent<AudioSource>());
    // No Group call was made, so this is the default group.
    EXPECT_EQ(h->curStreamGroup, StreamGroup::FX);
    EXPECT_FALSE(h->aus->isPlaying()) << "nothing plays before Start";
    ASSERT_EQ(AudioController::list_CurClips.size(), 1u);
    EXPECT_EQ(AudioController::list_CurClips[0].Get(), h.get());

    // Made but never started: stays, silent, well past its clip's length.
    Run(60);
    EXPECT_NE(SoundObject("btn_1"), nullptr);
    EXPECT_FALSE(AudioController::IsSoundPlaying("btn_1"));
    EXPECT_EQ(LiveCount(), 1u);
}

TEST_F(AudioControllerTest, UnknownNameLogsAndItsChainDoesNothing) {
    // Counted before Play, so that the comparison below shows a failed lookup creates no object.
    const std::size_t objects = engine().allObjects().size();
    AudioHandlerRef h = AudioController::Play("Btn_1");  // names match exactly, case included
    EXPECT_FALSE(h);
    // Every call in the chain runs on an empty reference and must be harmless, because callers
    // chain without checking that the clip was found.
    h.Group(StreamGroup::MUSIC).Volume(0.3f).Loop(true).DontDestroy().Start();
    EXPECT_EQ(static_cast<float>(h), 0.0f);
    EXPECT_EQ(Log::Count(LogLevel::Error, "ЗВУК НЕ НАЙДЕН Btn_1"), 1);
    EXPECT_EQ(engine().allObjects().size(), objects);
    EXPECT_TRUE(AudioController::list_CurClips.empty());
}

TEST_F(AudioControllerTest, SoundThatDoesNotLoopIsRemovedOneClipLengthAfterStartAtAnyTimeScale) {
    for (const float scale : {1.0f, 0.5f, 2.0f}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        FreshEngine();
        engine().SetTimeScale(scale);
        Run(3);  // Start later than Play, so the length counts from Start
        AudioHandlerRef h = AudioController::Play("btn_1");
        Run(5);
        const double started = engine().preciseTime();
        h.Start();
        EXPECT_TRUE(AudioController::IsSoundPlaying("btn_1"));
        // Stays -1 if the sound is never removed, which then fails the lower bound below. At the
        // slowest scale, 200 frames are still about 1.67 s of engine time, well over the clip's
        // 0.25 s.
        double goneAt = -1;
        for (int frame = 0; frame < 200 && goneAt < 0; ++frame) {
            Run(1);
            if (!SoundObject("btn_1")) goneAt = engine().preciseTime() - started;
        }
        // Engine time per frame. At scale 2 a step is 1/30 s, so the 0.25 s clip ends between
        // frames 7 and 8; removal at frame 8 gives about 0.267, inside the window from 0.25 to
        // 0.283. The 1e-6 allows for rounding in the summed steps.
        const double step = 1.0 / 60 * scale;
        EXPECT_GE(goneAt, 0.25 - 1e-6);
        EXPECT_LT(goneAt, 0.25 + step + 1e-6) << "removed in the frame in which the clip ends";
        EXPECT_FALSE(h);
        EXPECT_TRUE(AudioController::list_CurClips.empty());
    }
}

TEST_F(AudioControllerTest, CompletionIsPublishedOnceWithTheSound) {
    AudioHandlerRef h = AudioController::Play("btn_1");
    AudioHandler* seen = nullptr;
    int calls = 0;
    h->AddOnSoundCompleted([&](AudioHandler& done) {
        seen = &done;
        ++calls;
    });
    // Taken before the sound runs, because the reference is empty once the sound is removed. Only
    // the address is compared afterwards; the handler is not read.
    AudioHandler* expected = h.get();
    h.Start();
    // About 0.67 s for a 0.25 s clip: the frames after the end would reveal a second call.
    Run(40);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, expected);
}

TEST_F(AudioControllerTest, LoopingSoundNeverRemovesItselfUntilStopped) {
    AudioController::Play("btn_1").Loop(true).Start();
    Run(120);  // eight clip lengths
    EXPECT_TRUE(AudioController::IsSoundPlaying("btn_1"));
    EXPECT_EQ(AudioController::StopSound("btn_1"), 1);
    // The sound stops counting as playing at once, before any frame runs; its object is checked
    // one frame later.
    EXPECT_FALSE(AudioController::IsSoundPlaying("btn_1"));
    Run(1);
    EXPECT_EQ(SoundObject("btn_1"), nullptr);
    EXPECT_TRUE(AudioController::list_CurClips.empty());
}

TEST_F(AudioControllerTest, StopSoundCountsAndRemovesEverySoundOfTheClip) {
    AudioController::Play("wear").Start();
    AudioController::Play("wear").Loop(true).Start();
    AudioController::Play("btn_1").Start();
    // A clip that is loaded but has no sound gives 0, not an error.
    EXPECT_EQ(AudioController::StopSound("drag_Start"), 0);
    // One looping and one plain sound of the clip are both counted.
    EXPECT_EQ(AudioController::StopSound("wear"), 2);
    // The entries leave the list within the call itself, with no frame in between.
    EXPECT_EQ(AudioController::list_CurClips.size(), 1u);
    EXPECT_FALSE(AudioController::IsSoundPlaying("wear"));
    EXPECT_TRUE(AudioController::IsSoundPlaying("btn_1"));
    EXPECT_EQ(AudioController::StopSound("wear"), 0);
    Run(1);
    EXPECT_EQ(SoundObject("wear"), nullptr);
}

TEST_F(AudioControllerTest, MusicGroupStopsPlayingWithItsSourceBeforeTheObjectGoes) {
    AudioHandlerRef music = AudioController::Play("music_Fantasyland");
    music.Group(StreamGroup::MUSIC).Volume(0.5f).DontDestroy().Start();
    AudioController::Play("wear").Loop(true).Start();
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC));
    EXPECT_FLOAT_EQ(music->aus->volume, 0.5f);
    // Stops the source directly, not through the controller, so the handler has to notice this by
    // itself on the next frame.
    music->aus->Stop();
    EXPECT_FALSE(AudioController::IsSoundPlaying(StreamGroup::MUSIC)) << "the FX sound does not count";
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::FX));
    // No frame has run yet, so the object is still there although its group no longer counts as
    // playing.
    EXPECT_NE(SoundObject("music_Fantasyland"), nullptr);
    Run(1);
    EXPECT_EQ(SoundObject("music_Fantasyland"), nullptr) << "a stopped sound is removed at once";
}

TEST_F(AudioControllerTest, SceneChangeLeavesOnlyThePersistentMusic) {
    // DontDestroy is what carries this sound over the scene change; the looping "btn_1" below goes
    // without it. Both loop, so neither can vanish just by reaching its end.
    AudioController::Play("music_Fantasyland").Group(StreamGroup::MUSIC).DontDestroy().Loop(true).Start();
    AudioController::Play("btn_1").Loop(true).Start();
    engine().ReplaceActiveScene("Next");
    EXPECT_EQ(SoundObject("btn_1"), nullptr);
    EXPECT_FALSE(AudioController::IsSoundPlaying("btn_1"));
    EXPECT_FALSE(AudioController::IsSoundPlaying(StreamGroup::FX));
    // These sounds went with their scene, not through the controller, so StopSound and Release
    // must cope with handlers that are already gone.
    EXPECT_EQ(AudioController::StopSound("btn_1"), 0);
    AudioController::Release(StreamGroup::FX);
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC));
    EXPECT_TRUE(AudioController::IsSoundPlaying("music_Fantasyland"));
    EXPECT_EQ(AudioController::StopSound("music_Fantasyland"), 1);
}

TEST_F(AudioControllerTest, ReleaseByGroupAndAll) {
    struct Case {
        const char* what;
        void (*release)();
        // What should remain after the release: fxLeft covers both "wear" and the never started
        // "btn_1", musicLeft the one music sound.
        bool fxLeft, musicLeft;
    };
    const Case cases[] = {
        {"group FX", [] { AudioController::Release(StreamGroup::FX); }, false, true},
        {"group MUSIC", [] { AudioController::Release(StreamGroup::MUSIC); }, true, false},
        {"everything", [] { AudioController::Release(false); }, false, false},
        {"everything but the music", [] { AudioController::Release(true); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FreshEngine();
        AudioController::Play("music_Fantasyland").Group(StreamGroup::MUSIC).Loop(true).Start();
        AudioController::Play("wear").Loop(true).Start();
        // Shows that a release also reaches sounds that were made but not started; IsSoundPlaying
        // could not tell, so its object is checked below.
        AudioController::Play("btn_1");  // made, never started
        c.release();
        EXPECT_EQ(AudioController::IsSoundPlaying("wear"), c.fxLeft);
        EXPECT_EQ(AudioController::IsSoundPlaying(StreamGroup::MUSIC), c.musicLeft);
        Run(1);
        EXPECT_EQ(SoundObject("btn_1") != nullptr, c.fxLeft);
        EXPECT_EQ(SoundObject("music_Fantasyland") != nullptr, c.musicLeft);
        // Two FX sounds and one music sound are made, so releasing FX leaves 1, releasing MUSIC
        // leaves 2 and releasing everything leaves 0.
        EXPECT_EQ(LiveCount(), (c.fxLeft ? 2u : 0u) + (c.musicLeft ? 1u : 0u));
        EXPECT_EQ(AudioController::list_CurClips.size(), LiveCount()) << "released entries leave the list";
    }
}

TEST_F(AudioControllerTest, StartWithoutAClipDoesNothing) {
    SceneObject& o = engine().CreateObject("__SOUND[none]");
    o.AddComponent<AudioSource>();
    // Built by hand instead of through Play, so the handler has a source but no clip.
    AudioHandler& h = o.AddComponent<AudioHandler>();
    h.Start();
    EXPECT_FALSE(h.aus->isPlaying());
    EXPECT_EQ(h.length(), 0.0f);
    Run(5);
    // A length of 0 must not be taken for a sound that has ended, or the object would be removed.
    EXPECT_NE(engine().FindObject("__SOUND[none]"), nullptr);
}

TEST_F(AudioControllerTest, FreshEngineStartsWithoutTheEarlierRunsClipsAndSounds) {
    AudioController::Play("btn_1").Loop(true).Start();
    // The controller's lists are static, so they could outlive the engine; the calls below must
    // not find the old run's clips or sounds through them.
    Engine::Reset();
    Resources::Clear();  // the earlier run's clips are gone
    EXPECT_FALSE(AudioController::IsSoundPlaying("btn_1"));
    EXPECT_FALSE(AudioController::Play("btn_1"));
    EXPECT_TRUE(AudioController::list_srcClips.empty());
    EXPECT_TRUE(AudioController::list_CurClips.empty());
    EXPECT_FALSE(AudioController::instance);
    // A second start in the same process must load the clips again from the folder, which is still
    // on disk.
    StartAudio();
    EXPECT_TRUE(AudioController::Play("btn_1"));
}

}  // namespace
}  // namespace dressup
