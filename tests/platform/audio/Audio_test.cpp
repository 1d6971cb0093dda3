#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "platform/audio/Audio.h"
#include "platform/data/Resources.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

namespace fs = std::filesystem;

// A PCM WAV file of `frames` sample frames of a quiet saw wave.
std::vector<unsigned char> MakeWav(int rate, int channels, int bits, int frames) {
    std::vector<unsigned char> out;
    // Writes the low bytes of v, lowest first, as WAV stores its numbers: put(8000, 4) gives 40 1F
    // 00 00 in hex.
    auto put = [&](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xFF));
    };
    // Copies exactly four characters, so t must point to at least that many.
    auto tag = [&](const char* t) { out.insert(out.end(), t, t + 4); };
    // Counts bytes over all channels: 5513 stereo frames of 16 bits are 5513 * 2 * 16 / 8 = 22052.
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * bits / 8);
    tag("RIFF");
    // The size leaves out the tag and this field itself. The 36 bytes are WAVE (4), the format
    // chunk with its header (8 + 16) and the header of the data chunk (8).
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    // The size of the six fields that follow: 2 + 2 + 4 + 4 + 2 + 2.
    put(16, 4);
    put(1, 2);
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate * channels * bits / 8), 4);
    put(static_cast<std::uint32_t>(channels * bits / 8), 2);
    put(static_cast<std::uint32_t>(bits), 2);
    tag("data");
    put(dataBytes, 4);
    // f counts single values, not frames, so in stereo the saw runs across both channels: the
    // first frame is 0 on the left and 100 on the right.
    for (int f = 0; f < frames * channels; ++f) {
        // 8-bit WAV samples are unsigned with silence at 128, so this saw runs from 128 to 159.
        // The 16-bit ones are signed and run from 0 to 6300.
        if (bits == 8) put(static_cast<std::uint32_t>(128 + (f % 32)), 1);
        else put(static_cast<std::uint32_t>(static_cast<std::uint16_t>((f % 64) * 100)), 2);
    }
    return out;
}

class AudioTest : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
        assets_ = tempDir() / "assets";
        fs::create_directories(assets_ / "Resources" / "Sounds");
        fs::copy_file(fs::path(DRESSUP_TEST_FIXTURES) / "audio" / "Resources" / "Sounds" / "beep.ogg",
                      assets_ / "Resources" / "Sounds" / "beep.ogg");
        Write("Sounds/half_mono.wav", MakeWav(8000, 1, 16, 4000));       // 0.5 s
        Write("Sounds/quarter_stereo.wav", MakeWav(22050, 2, 16, 5513)); // 0.25 s (rounded up)
        Write("Sounds/tenth_8bit.wav", MakeWav(11025, 1, 8, 1103));      // 0.1 s
        Resources::SetAssetsFolder(assets_.string());
    }
    void Write(const std::string& rel, const std::vector<unsigned char>& bytes) {
        std::ofstream f(assets_ / "Resources" / rel, std::ios::binary);
        f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    AudioSource& MakeSource(const AudioClip* clip, bool loop = false) {
        SceneObject& o = engine().CreateObject("Speaker");
        auto& s = o.AddComponent<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        return s;
    }
    fs::path assets_;
};

TEST_F(AudioTest, ClipHeadersGiveLengthChannelsAndRate) {
    struct Case { const char* path; float length; int channels; int frequency; };
    // A length is frames divided by rate, such as 4000 / 8000 = 0.5. For stereo a frame is one
    // value per channel, so the second channel does not double the length.
    const Case cases[] = {
        {"Sounds/half_mono", 0.5f, 1, 8000},
        {"Sounds/quarter_stereo", 5513.0f / 22050, 2, 22050},
        {"Sounds/tenth_8bit", 1103.0f / 11025, 1, 11025},
        {"Sounds/beep", 0.75f, 1, 16000},  // OGG: the length comes from the stream's last page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const AudioClip* clip = Resources::Load<AudioClip>(c.path);
        ASSERT_NE(clip, nullptr);
        EXPECT_NEAR(clip->length, c.length, 1e-4);
        EXPECT_EQ(clip->channels, c.channels);
        EXPECT_EQ(clip->frequency, c.frequency);
        EXPECT_FALSE(clip->IsDecoded()) << "loading must not decode";
    }
}

TEST_F(AudioTest, SamplesAreDecodedOnceOnDemand) {
    const AudioClip* wav = Resources::Load<AudioClip>("Sounds/quarter_stereo");
    const AudioClip* ogg = Resources::Load<AudioClip>("Sounds/beep");
    ASSERT_TRUE(wav && ogg);
    const auto& w = wav->Samples();
    EXPECT_EQ(w.size(), 5513u * 2);
    EXPECT_EQ(w[1], 100);  // second interleaved value of the saw
    // The same address twice: the clip keeps its decoded samples and hands out that buffer again.
    EXPECT_EQ(&w, &wav->Samples());
    EXPECT_EQ(ogg->Samples().size(), 12000u);  // 0.75 s at 16 kHz, mono
}

TEST_F(AudioTest, LoadAllFindsEveryClipOfAFolderAndBadFilesAreSkipped) {
    // Begins with the right tag but breaks off after seven bytes. LoadAll must leave it out
    // without losing the other clips, and a direct Load gives null.
    Write("Sounds/broken.wav", {'R', 'I', 'F', 'F', 1, 2, 3});
    Resources::Clear();
    const auto clips = Resources::LoadAll<AudioClip>("Sounds");
    std::vector<std::string> names;
    for (const AudioClip* c : clips) names.push_back(c->name);
    EXPECT_EQ(names, (std::vector<std::string>{"beep", "half_mono", "quarter_stereo", "tenth_8bit"}));
    EXPECT_EQ(Resources::Load<AudioClip>("Sounds/broken"), nullptr);
}

TEST_F(AudioTest, PlayingLastsOneClipLengthOfGameTime) {
    const AudioClip* clip = Resources::Load<AudioClip>("Sounds/half_mono");  // 0.5 s = 30 frames
    AudioSource& s = MakeSource(clip);
    EXPECT_FALSE(s.isPlaying());
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    // At frame 29 the time is 29 / 60 = 0.483 s, short of the end. Frame 30 reaches 0.5 s, and a
    // finished source reports time 0.
    Run(29);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_NEAR(s.time(), 29.0f / 60, 1e-4);
    Run(1);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.time(), 0);
}

TEST_F(AudioTest, TimeScaleStretchesPlayback) {
    const AudioClip* clip = Resources::Load<AudioClip>("Sounds/half_mono");
    AudioSource& s = MakeSource(clip);
    // At half speed a frame advances the sound by 1 / 120 s, so the 0.5 s clip takes 60 frames
    // instead of 30.
    Time::SetTimeScale(0.5f);
    s.Play();
    Run(59);
    EXPECT_TRUE(s.isPlaying());
    Run(1);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, LoopingKeepsPlayingAndWrapsTime) {
    AudioSource& s = MakeSource(Resources::Load<AudioClip>("Sounds/tenth_8bit"), true);  // ~0.1 s
    s.Play();
    // 60 frames are one second, about ten passes of the clip. The time must wrap at each pass
    // rather than grow past the clip length.
    Run(60);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_LT(s.time(), s.clip->length);
    // Turning the loop off lets the current pass finish.
    s.loop = false;
    // Eight frames in all are 0.133 s, longer than the whole clip, so the current pass ends within
    // them wherever it stood.
    Run(1);
    Run(7);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(AudioTest, StopPauseAndRestart) {
    AudioSource& s = MakeSource(Resources::Load<AudioClip>("Sounds/half_mono"));
    s.Play();
    Run(10);
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    // Stop forgets the position, so this starts at 0: ten frames before the pause leave twenty
    // after it, checked below as 19 and 1.
    s.Play();
    Run(10);
    s.Pause();
    EXPECT_FALSE(s.isPlaying());
    const float at = s.time();
    Run(60);
    EXPECT_FLOAT_EQ(s.time(), at);
    s.UnPause();
    EXPECT_TRUE(s.isPlaying());
    Run(19);
    EXPECT_TRUE(s.isPlaying());
    Run(1);
    EXPECT_FALSE(s.isPlaying());
    // Play restarts from the beginning.
    s.Play();
    Run(15);
    s.Play();
    // 15 and 29 frames make 44, more than the 30 of the clip, so it can still be playing only
    // because the second Play went back to the start.
    Run(29);
    EXPECT_TRUE(s.isPlaying());
}

TEST_F(AudioTest, ReusedVoiceSlotsLeaveOldHandlesStopped) {
    const AudioClip* clip = Resources::Load<AudioClip>("Sounds/half_mono");
    ASSERT_NE(clip, nullptr);
    HeadlessAudioDevice device;
    const AudioDevice::Voice a = device.Play(*clip, 0.5f, true);
    const AudioDevice::Voice b = device.Play(*clip, 0.7f, true);
    device.Stop(a);
    const AudioDevice::Voice c = device.Play(*clip, 0.9f, true);  // takes a's slot
    EXPECT_NE(a, c);
    EXPECT_FALSE(device.IsPlaying(a));
    EXPECT_EQ(device.VolumeOf(a), 0.0f);
    // Both calls use the dead handle. If a handle named nothing but its slot, they would stop c or
    // turn it down to 0.1.
    device.Stop(a);
    device.SetVolume(a, 0.1f);
    EXPECT_TRUE(device.IsPlaying(c)) << "a stale handle must not reach the slot's new voice";
    EXPECT_EQ(device.VolumeOf(c), 0.9f);
    EXPECT_EQ(device.VolumeOf(b), 0.7f);
    EXPECT_EQ(device.voiceCount(), 2u);
    device.StopAll();
    EXPECT_EQ(device.voiceCount(), 0u);
    EXPECT_FALSE(device.IsPlaying(b));
}

TEST_F(AudioTest, DisablingOrDestroyingTheSourceSilencesIt) {
    auto* device = dynamic_cast<HeadlessAudioDevice*>(&Audio::Device());
    ASSERT_NE(device, nullptr);
    const AudioClip* clip = Resources::Load<AudioClip>("Sounds/beep");
    // Both sources loop, so neither ends by itself, and a final count of 0 has to come from the
    // disabling and the destroying.
    AudioSource& a = MakeSource(clip, true);
    AudioSource& b = MakeSource(clip, true);
    a.Play();
    b.Play();
    EXPECT_EQ(device->voiceCount(), 2u);
    a.SetEnabled(false);
    EXPECT_FALSE(a.isPlaying());
    Destroy(b.sceneObject());
    Run(1);
    EXPECT_EQ(device->voiceCount(), 0u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWhenEnabledAndVolumeReachesTheDevice) {
    auto* device = dynamic_cast<HeadlessAudioDevice*>(&Audio::Device());
    ASSERT_NE(device, nullptr);
    SceneObject& o = engine().CreateObject("Music");
    // Inactive while the clip and volume are set, so that enabling the object is what starts the
    // sound, already with both in place.
    o.SetActive(false);
    auto& s = o.AddComponent<AudioSource>();
    s.clip = Resources::Load<AudioClip>("Sounds/beep");
    s.volume = 0.5f;
    EXPECT_FALSE(s.isPlaying());
    o.SetActive(true);
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FLOAT_EQ(device->VolumeOf(s.voice()), 0.5f);
    s.volume = 0.25f;  // a plain field write reaches the sound by the end of the frame
    Run(1);
    EXPECT_FLOAT_EQ(device->VolumeOf(s.voice()), 0.25f);
    // Unlike the field write above, the setter reaches the device at once, with no frame run in
    // between.
    s.SetVolume(3);  // out of range: clamped when sent
    EXPECT_FLOAT_EQ(device->VolumeOf(s.voice()), 1.0f);
    // No clip: nothing plays and nothing breaks.
    AudioSource& none = MakeSource(nullptr);
    none.Play();
    EXPECT_FALSE(none.isPlaying());
    EXPECT_EQ(none.time(), 0);
}

}  // namespace
}  // namespace dressup
