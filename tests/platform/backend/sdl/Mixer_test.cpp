// The mixer's arithmetic, mixed straight into a buffer (no device): sums, clamping, volume,
// loops, voice reuse, resampling and the streamed music's ring.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlMixer.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/SoundFile.h"

namespace dressup {
namespace {

// Each test registers samples under a key, plays that key to get a voice handle, and then pulls
// frames through MixFrames, so a voice moves on by exactly the frames asked for and results can be
// compared sample for sample. Constant gives a flat level for sums, volumes and lengths; Ramp
// gives samples that show position and channel. Streamed clips need one more step: Wav or a
// fixture supplies file bytes, and FeedMusic has to run before a mix so that there is decoded
// music to hear. The resampler is also driven on its own, without a mixer.
constexpr int kRate = 44100;

// Interleaved stereo of `frames` frames.
std::vector<std::int16_t> MixFrames(sdl::SdlMixer& mixer, int frames) {
    // The buffer starts at 12345 rather than zero, so a test that expects silence passes only if
    // Mix wrote the zeros itself.
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2, 12345);
    mixer.Mix(out.data(), frames);
    return out;
}

std::vector<std::int16_t> Constant(std::size_t count, std::int16_t value) { return std::vector<std::int16_t>(count, value); }

std::vector<std::int16_t> Ramp(std::size_t frames, int channels) {
    std::vector<std::int16_t> out(frames * static_cast<std::size_t>(channels));
    // Frame f, channel c holds 100 + 10f + c: frame 2 of a stereo ramp is 120, 121. Swapped
    // channels are off by one and a skipped frame by ten, and no value is 0, so silence stands
    // out. The values fit 16 bits up to 3267 frames; a longer ramp would wrap.
    for (std::size_t f = 0; f < frames; ++f)
        for (int c = 0; c < channels; ++c) out[f * channels + c] = static_cast<std::int16_t>(100 + f * 10 + c);
    return out;
}

// A 16-bit PCM WAV of the given interleaved samples. Written by index into a buffer of the
// final size (GCC 12 misreads repeated inserts when optimising).
std::vector<std::uint8_t> Wav(const std::vector<std::int16_t>& samples, int channels, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // The 44 header bytes are 12 for RIFF and WAVE, 24 for the fmt chunk and 8 for the data
    // chunk's tag and size.
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::size_t at = 0;
    // The writers share the cursor and put the low byte first, as WAV requires, so the calls below
    // must stay in file order.
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i)); };
    const auto u16 = [&](std::uint32_t v) { for (int i = 0; i < 2; ++i) out[at++] = static_cast<std::uint8_t>(v >> (8 * i)); };
    const auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<std::uint8_t>(t[i]); };
    // The RIFF size leaves out its own tag and size field, hence 36 and not 44.
    tag("RIFF"); u32(36 + dataBytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(static_cast<std::uint32_t>(channels)); u32(static_cast<std::uint32_t>(rate));
    // Bytes per second, then bytes per frame, then bits per sample; 44100 Hz stereo gives 176400,
    // 4 and 16.
    u32(static_cast<std::uint32_t>(rate * channels * 2)); u16(static_cast<std::uint32_t>(channels * 2)); u16(16);
    tag("data"); u32(dataBytes);
    for (std::int16_t s : samples) u16(static_cast<std::uint16_t>(s));
    return out;
}

// The test framework builds a new fixture for each test, so voices, loaded clips and keys do not
// carry over from one test to the next. Keys from Load count up from 1; tests that choose their
// own use numbers well clear of those.
class MixerTest : public ::testing::Test {
protected:
    std::unique_ptr<sdl::SdlMixer> mixer = sdl::SdlMixer::OpenWithoutDevice(kRate, 2);
    std::uint64_t nextKey = 1;
    // Loads mono samples at the mixer's rate; the key to play them by.
    std::uint64_t Load(const std::vector<std::int16_t>& samples, int channels = 1, int rate = kRate) {
        const std::uint64_t key = nextKey++;
        // The length passed is the number of samples over all channels, not of frames. A refused
        // load marks the test as failed but still returns the key.
        EXPECT_TRUE(mixer->Load(key, "clip" + std::to_string(key), samples.data(), samples.size(), channels, rate));
        return key;
    }
};

TEST_F(MixerTest, TwoClipsAreSummedAndTheSumIsClampedToSixteenBits) {
    struct Case {
        std::int16_t a, b;
        std::int16_t heard;
    } const cases[] = {
        {1000, 2000, 3000}, {-1000, 250, -750}, {30000, 10000, 32767}, {-30000, -10000, -32768}, {32767, -32768, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.a) + " + " + std::to_string(c.b));
        mixer->StopAll();
        const std::uint64_t a = Load(Constant(64, c.a)), b = Load(Constant(64, c.b));
        ASSERT_TRUE(mixer->Play(a, 1, false));
        ASSERT_TRUE(mixer->Play(b, 1, false));
        const std::vector<std::int16_t> out = MixFrames(*mixer, 64);
        for (std::int16_t s : out) ASSERT_EQ(c.heard, s) << "mono reaches both channels";
    }
}

TEST_F(MixerTest, VolumeScalesAVoiceAndChangesReachItWhilePlaying) {
    const std::uint64_t clip = Load(Constant(1000, 8000));
    struct Case {
        float volume;
        // Volume is held to 0..1: 2 sounds like 1, and -1 is silent rather than inverted.
        std::int16_t heard;
    } const cases[] = {{1, 8000}, {0.5f, 4000}, {0.25f, 2000}, {0, 0}, {2, 8000}, {-1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("volume " + std::to_string(c.volume));
        // The clip loops, so a voice left from the previous case would add its 6000 to this one.
        mixer->StopAll();
        const sdl::Voice v = mixer->Play(clip, c.volume, true);
        ASSERT_TRUE(v);
        EXPECT_EQ(c.heard, MixFrames(*mixer, 16)[5]);
        mixer->SetVolume(v, 0.75f);
        EXPECT_EQ(6000, MixFrames(*mixer, 16)[5]) << "after SetVolume";
    }
}

TEST_F(MixerTest, LoopingClipWrapsWithoutAGapAcrossUnevenBuffers) {
    const std::vector<std::int16_t> ramp = Ramp(100, 1);
    const sdl::Voice v = mixer->Play(Load(ramp), 1, true);
    ASSERT_TRUE(v);
    std::vector<std::int16_t> heard;
    // The buffers add up to 350 frames. Those of 64, 149 and 99 cross the clip's end at frames
    // 100, 200 and 300 partway through, and the single frame checks the smallest step.
    for (int frames : {37, 64, 149, 1, 99}) {
        const std::vector<std::int16_t> out = MixFrames(*mixer, frames);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    for (std::size_t f = 0; f < heard.size() / 2; ++f) {
        ASSERT_EQ(ramp[f % ramp.size()], heard[2 * f]) << "frame " << f;
        ASSERT_EQ(ramp[f % ramp.size()], heard[2 * f + 1]) << "frame " << f;
    }
    EXPECT_TRUE(mixer->IsPlaying(v));
    EXPECT_NEAR(mixer->Position(v), static_cast<double>(350 % 100) / kRate, 1e-9);
    // Switched off, the loop lets the current pass finish and then stops.
    mixer->SetLoop(v, false);
    // The voice stands at frame 50 of its pass, so 50 more frames are heard, at indices 0 to 49,
    // and the rest of the buffer is silent.
    const std::vector<std::int16_t> rest = MixFrames(*mixer, 100);
    EXPECT_EQ(ramp[99], rest[2 * 49]);
    EXPECT_EQ(0, rest[2 * 50]) << "silence after the last pass";
    EXPECT_FALSE(mixer->IsPlaying(v));
}

TEST_F(MixerTest, ClipPlayedOnceEndsAndItsReusedChannelLeavesTheOldHandleStopped) {
    const std::uint64_t clip = Load(Constant(10, 500));
    const sdl::Voice first = mixer->Play(clip, 1, false);
    ASSERT_TRUE(first);
    const std::vector<std::int16_t> out = MixFrames(*mixer, 20);
    EXPECT_EQ(500, out[2 * 9]);
    EXPECT_EQ(0, out[2 * 10]);
    EXPECT_FALSE(mixer->IsPlaying(first));

    const sdl::Voice second = mixer->Play(clip, 1, true);
    ASSERT_TRUE(second);
    EXPECT_EQ(first.channel, second.channel) << "the free channel is taken again";
    // Both handles name the same channel, so the serial is what tells the ended voice from the new
    // one.
    EXPECT_NE(first.serial, second.serial);
    EXPECT_FALSE(mixer->IsPlaying(first));
    mixer->Stop(first);
    mixer->SetVolume(first, 0);
    mixer->Pause(first, true);
    EXPECT_TRUE(mixer->IsPlaying(second)) << "the stale handle reaches nothing";
    // Had any of the three calls above reached the new voice, this sample would be 0.
    EXPECT_EQ(500, MixFrames(*mixer, 4)[0]);
}

// Samples already in the device's format are kept as they are, shared with their clip: they
// play on after the clip has let go of them.
TEST_F(MixerTest, SharedSamplesInTheDeviceFormatPlayAfterTheirOwnerIsGone) {
    const std::vector<std::int16_t> ramp = Ramp(300, 2);
    auto shared = std::make_shared<const std::vector<std::int16_t>>(ramp);
    // The pointer is moved in, so the test keeps no reference of its own to the samples.
    ASSERT_TRUE(mixer->Load(50, "shared", std::move(shared), 2, kRate));
    auto mono = std::make_shared<const std::vector<std::int16_t>>(Ramp(300, 1));
    ASSERT_TRUE(mixer->Load(51, "converted", std::move(mono), 1, kRate));
    const sdl::Voice v = mixer->Play(50, 1, false);
    ASSERT_TRUE(v);
    EXPECT_EQ(ramp, MixFrames(*mixer, 300));
    // Exactly the clip's 300 frames were mixed: the voice ends in the mix that uses its last
    // frame, with no further call needed.
    EXPECT_FALSE(mixer->IsPlaying(v));
    mixer->Play(51, 1, false);
    const std::vector<std::int16_t> out = MixFrames(*mixer, 300);
    // The left sample of a stereo ramp's frame equals the mono ramp's: both are 3090 at frame 299.
    // It is compared with the right output channel to show the copy.
    EXPECT_EQ(ramp[2 * 299], out[2 * 299 + 1]) << "mono copied to both channels";
}

TEST_F(MixerTest, PausedVoiceIsSilentAndResumesWhereItWas) {
    const std::vector<std::int16_t> ramp = Ramp(100, 1);
    const sdl::Voice v = mixer->Play(Load(ramp), 1, false);
    MixFrames(*mixer, 30);
    mixer->Pause(v, true);
    EXPECT_TRUE(mixer->IsPaused(v));
    // A paused voice counts as not playing, so IsPlaying alone cannot tell a paused voice from a
    // finished one.
    EXPECT_FALSE(mixer->IsPlaying(v));
    EXPECT_EQ(0, MixFrames(*mixer, 10)[0]);
    mixer->Pause(v, false);
    // The 10 frames mixed during the pause did not move the voice: it goes on at frame 30, which
    // is 400, not at frame 40.
    EXPECT_EQ(ramp[30], MixFrames(*mixer, 10)[0]);
}

TEST_F(MixerTest, AllChannelsBusyRefusesAnotherVoice) {
    const std::uint64_t clip = Load(Constant(10, 1));
    for (int i = 0; i < sdl::SdlMixer::kChannels; ++i) ASSERT_TRUE(mixer->Play(clip, 1, true)) << i;
    EXPECT_FALSE(mixer->Play(clip, 1, true));
    // Each voice adds 1, so the sample counts the voices that are really mixed.
    EXPECT_EQ(sdl::SdlMixer::kChannels, MixFrames(*mixer, 4)[0]);
}

// A clip at another rate is resampled once to the device's: its length in device frames is its
// length in seconds, and a steady level stays steady.
TEST_F(MixerTest, ClipAtAnotherRatePlaysForItsLengthAtTheDeviceRate) {
    struct Case {
        int rate, channels, frames;
        // Frames times 44100 over the rate: 4800 at 48000 Hz give 4410. Three frames at 8000 Hz
        // come to 16.54 and are heard as 17, so the last fraction is not cut off.
        int heardFrames;
    } const cases[] = {
        {22050, 1, 22050, 44100}, {11025, 2, 1000, 4000}, {48000, 2, 4800, 4410}, {44100, 1, 777, 777}, {8000, 1, 3, 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) + " channels");
        mixer->StopAll();
        const sdl::Voice v = mixer->Play(Load(Constant(static_cast<std::size_t>(c.frames * c.channels), 3000),
                                              c.channels, c.rate), 1, false);
        ASSERT_TRUE(v);
        // The 500 extra frames let a clip that runs too long show up in the count.
        const std::vector<std::int16_t> out = MixFrames(*mixer, c.heardFrames + 500);
        int loud = 0;
        for (std::size_t f = 0; f < out.size() / 2; ++f) {
            if (out[2 * f] == 0) continue;
            ASSERT_EQ(3000, out[2 * f]) << "frame " << f;
            // Silent frames are skipped without counting, so after a gap the next loud frame's
            // index no longer matches the count.
            ASSERT_EQ(f, static_cast<std::size_t>(loud)) << "one stretch from the start";
            ++loud;
        }
        EXPECT_EQ(c.heardFrames, loud);
        EXPECT_FALSE(mixer->IsPlaying(v));
    }
}

TEST(Resampler, InterpolatesBetweenFramesAndPiecesJoinAsOneRun) {
    // Doubling the rate puts a midpoint between each pair of frames.
    sdl::Resampler r;
    r.Reset(22050, 44100, 1, 1);
    const std::int16_t in[] = {0, 100, 300, -300};
    std::int16_t out[16];
    std::size_t n = r.Convert(in, 4, out);
    n += r.Flush(out + n);
    // The midpoints are 50, 200 and 0. The last frame has no successor to blend with, so it is
    // held: -300 appears twice.
    const std::vector<std::int16_t> expected = {0, 50, 100, 200, 300, 0, -300, -300};
    EXPECT_EQ(expected, std::vector<std::int16_t>(out, out + n));

    const std::vector<std::int16_t> ramp = Ramp(1000, 2);
    struct Case {
        int from, to;
    } const rates[] = {{22050, 44100}, {48000, 44100}, {8000, 44100}, {44100, 44100}};
    for (const Case& c : rates) {
        SCOPED_TRACE(std::to_string(c.from) + " -> " + std::to_string(c.to));
        r.Reset(c.from, c.to, 2, 2);
        // Convert, Flush and MaxOutput count frames, so buffer sizes and offsets are doubled for
        // stereo.
        std::vector<std::int16_t> whole(r.MaxOutput(1000) * 2), pieces(whole.size());
        std::size_t a = r.Convert(ramp.data(), 1000, whole.data());
        a += r.Flush(whole.data() + a * 2);
        // Without this reset the second run would start from the state the first one left behind.
        r.Reset(c.from, c.to, 2, 2);
        std::size_t b = 0;
        // The piece lengths run 1, 4, 13, 6, 2, 7 and so on, never above 17, so the joins fall at
        // irregular places. The position must advance by the old step before the next one is
        // worked out.
        for (std::size_t at = 0, step = 1; at < 1000; at += step, step = step * 3 % 17 + 1) {
            const std::size_t len = std::min<std::size_t>(step, 1000 - at);
            b += r.Convert(ramp.data() + at * 2, len, pieces.data() + b * 2);
        }
        b += r.Flush(pieces.data() + b * 2);
        ASSERT_EQ(a, b);
        whole.resize(a * 2);
        pieces.resize(b * 2);
        EXPECT_EQ(whole, pieces);
    }
}

// The music streams through the ring: what is heard is the file's samples, and a loop runs
// straight on from the last frame to the first.
TEST_F(MixerTest, StreamedClipLoopsSeamlesslyAndASecondOneReplacesIt) {
    const std::vector<std::int16_t> ramp = Ramp(3000, 2);
    const std::vector<std::uint8_t> file = Wav(ramp, 2, kRate);
    ASSERT_TRUE(mixer->LoadStream(100, "music", file.data(), file.size()));
    const sdl::Voice v = mixer->Play(100, 1, true);
    ASSERT_TRUE(v);
    std::vector<std::int16_t> heard;
    // Twenty mixes of 700 frames make 14000, which is four full passes of 3000 and 2000 frames of
    // a fifth. As 3000 is no multiple of 700, the loop point falls inside a buffer.
    for (int i = 0; i < 20; ++i) {
        mixer->FeedMusic();
        const std::vector<std::int16_t> out = MixFrames(*mixer, 700);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    ASSERT_EQ(heard.size(), 14000u * 2);
    EXPECT_NEAR(mixer->Position(v), static_cast<double>(14000 % 3000) / kRate, 1e-9) << "within the pass";
    for (std::size_t i = 0; i < heard.size(); ++i) ASSERT_EQ(ramp[i % ramp.size()], heard[i]) << "sample " << i;
    EXPECT_TRUE(mixer->IsPlaying(v));

    const std::vector<std::uint8_t> other = Wav(Constant(200 * 2, 777), 2, kRate);
    ASSERT_TRUE(mixer->LoadStream(101, "other", other.data(), other.size()));
    const sdl::Voice w = mixer->Play(101, 1, false);
    ASSERT_TRUE(w);
    // Starting the second stream is enough to end the first voice, even though it was looping and
    // never stopped.
    EXPECT_FALSE(mixer->IsPlaying(v)) << "one stream at a time";
    mixer->Stop(v);
    EXPECT_TRUE(mixer->IsPlaying(w)) << "a stale handle stops nothing";
    mixer->FeedMusic();
    const std::vector<std::int16_t> out = MixFrames(*mixer, 300);
    EXPECT_EQ(777, out[2 * 199]);
    EXPECT_EQ(0, out[2 * 200]);
    EXPECT_FALSE(mixer->IsPlaying(w)) << "played once, to its end";
}

// An OGG at another rate streamed piece by piece sounds exactly like the same file decoded whole
// and resampled in one go.
TEST_F(MixerTest, StreamedOggSoundsLikeItsWholeDecode) {
    const auto file = Files::ReadAllBytes(std::string(DRESSUP_TEST_FIXTURES) + "/data/tone_mono_16k.ogg");
    ASSERT_TRUE(file.has_value());
    const DecodedSound whole = DecodeSound(*file);
    ASSERT_TRUE(whole.ok());
    const sdl::Voice once = mixer->Play(Load(whole.samples, whole.channels, whole.sampleRate), 1, false);
    // The division rounds down, so one frame is added; the 100 frames mixed beyond that also
    // compare the silence after the end.
    const int frames = static_cast<int>(whole.Frames() * kRate / whole.sampleRate) + 1;
    const std::vector<std::int16_t> expected = MixFrames(*mixer, frames + 100);
    // The whole clip must be over by now, or it would be summed into the streamed one below.
    EXPECT_FALSE(mixer->IsPlaying(once));

    ASSERT_TRUE(mixer->LoadStream(200, "tone", file->data(), file->size()));
    const sdl::Voice streamed = mixer->Play(200, 1, false);
    ASSERT_TRUE(streamed);
    std::vector<std::int16_t> heard;
    while (heard.size() < expected.size()) {
        mixer->FeedMusic(3000);
        const std::vector<std::int16_t> out = MixFrames(*mixer, 1000);
        heard.insert(heard.end(), out.begin(), out.end());
    }
    // The loop mixes in blocks of 1000 frames and may run past the expected length, so the surplus
    // is dropped before comparing.
    heard.resize(expected.size());
    EXPECT_EQ(expected, heard);
    EXPECT_FALSE(mixer->IsPlaying(streamed));
}

TEST_F(MixerTest, StreamThatCannotBeReadIsRefusedOnceWithItsName) {
    // The bytes open with the Ogg page marker but end long before a full page header, so the data
    // looks like Ogg and still cannot be decoded.
    const std::uint8_t junk[] = {'O', 'g', 'g', 'S', 0, 0, 0};
    // The history is emptied first so that only lines from the two loads below are counted.
    Log::ClearHistory();
    EXPECT_FALSE(mixer->LoadStream(7, "junk", junk, sizeof junk));
    EXPECT_FALSE(mixer->LoadStream(7, "junk", junk, sizeof junk));
    int lines = 0;
    for (const LogLine& line : Log::History()) lines += line.text.find("junk") != std::string::npos;
    EXPECT_EQ(1, lines);
    // A failed key is remembered as tried though it is not loaded, which lets a caller avoid
    // loading it again; playing it gives an empty handle.
    EXPECT_TRUE(mixer->WasTried(7));
    EXPECT_FALSE(mixer->IsLoaded(7));
    EXPECT_FALSE(mixer->Play(7, 1, false));
}

}  // namespace
}  // namespace dressup
