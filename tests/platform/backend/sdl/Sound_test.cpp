// Sound through our mixer with SDL's disk audio driver, which writes what would be heard to a
// file: the file is read back and measured.
#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/audio/Audio.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlMixer.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

// A mono 16-bit WAV of a sine tone.
std::vector<unsigned char> SineWav(double seconds, int rate = 22050, double amplitude = 0.5, double hz = 440) {
    // Truncates to whole frames: 0.15 s at 22050 Hz is 3307.5, so 3307 frames.
    const int frames = static_cast<int>(seconds * rate);
    // Written by index into a buffer of the final size (GCC 12 misreads repeated inserts at -O3).
    std::vector<unsigned char> out(44 + static_cast<std::size_t>(frames) * 2);
    // Write cursor shared by the three helpers below and the sample loop. Nothing checks it
    // against the buffer, so the header must stay exactly 44 bytes: 12 for RIFF, 24 for the format
    // chunk, 8 for the data chunk's tag and size.
    std::size_t at = 0;
    // WAV numbers are little-endian, so the low byte goes first whatever the host's byte order.
    const auto u32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(v >> (8 * i)); };
    const auto u16 = [&](std::uint16_t v) { out[at++] = v & 255; out[at++] = static_cast<unsigned char>(v >> 8); };
    const auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) out[at++] = static_cast<unsigned char>(t[i]); };
    // The RIFF size leaves out its own tag and size field: 44 + data - 8 = 36 + data.
    tag("RIFF"); u32(36 + frames * 2); tag("WAVE");
    // A 16-byte format body: PCM, one channel, the rate, bytes per second, 2 bytes per frame, 16
    // bits per sample.
    tag("fmt "); u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    tag("data"); u32(frames * 2);
    // The amplitude must stay within 1 or the 16-bit cast wraps; 0.5 peaks at about 16384. Going
    // through int16 keeps the bit pattern of negative samples.
    for (int i = 0; i < frames; ++i)
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(amplitude * 32767 * std::sin(2 * M_PI * hz * i / rate)))));
    return out;
}

// Playback runs in real time beside the test, so the tests wait on the clock and leave slack in
// what they expect afterwards.
void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// A rate of 0 means the capture never got a mixer, which is why tests check it before measuring.
struct Heard {
    std::vector<std::int16_t> samples;  // interleaved, at the device's format
    int rate = 0, channels = 0;
    // RMS between the first and last sample above the noise floor (what played).
    double LoudRms() const {
        std::size_t first = samples.size(), last = 0;
        // Trims the quiet lead-in and the silence after a stop, which would otherwise drag the
        // mean down. Quiet samples between the two ends, such as the sine's zero crossings, still
        // count.
        for (std::size_t i = 0; i < samples.size(); ++i)
            if (std::abs(samples[i]) > 200) first = std::min(first, i), last = i;
        if (first > last) return 0;
        // Summed as double because two squared full-scale samples already overflow a 32-bit int.
        double sum = 0;
        for (std::size_t i = first; i <= last; ++i) sum += double(samples[i]) * samples[i];
        return std::sqrt(sum / double(last - first + 1));
    }
    // Largest magnitude in the final `seconds`.
    int TailPeak(double seconds) const {
        // Counts samples over all channels: 0.2 s at 44100 Hz stereo is 17640. The clamp keeps the
        // start index below from wrapping on a short recording. An empty recording also gives a
        // peak of 0, so silence alone doesn't prove that anything was captured.
        const std::size_t n = std::min(samples.size(), static_cast<std::size_t>(seconds * rate * channels));
        int peak = 0;
        for (std::size_t i = samples.size() - n; i < samples.size(); ++i) peak = std::max(peak, std::abs(int(samples[i])));
        return peak;
    }
};

class SoundTest : public test::EngineTest {
protected:
    // Opens the disk device, runs `play`, closes it and reads back what it wrote.
    template <class Fn>
    Heard Capture(const std::string& file, Fn&& play) {
        const std::string path = (tempDir() / file).string();
        // SDL reads these variables as it starts audio and opens the device, so both must be set
        // before the calls below.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
        Heard heard;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            // ASSERT macros can't be used here, as they return void from the enclosing function.
            ADD_FAILURE() << SDL_GetError();
            return heard;
        }
        {
            // The block destroys the device before the mixer it refers to, and both before SDL
            // audio shuts down and the file is read.
            std::unique_ptr<sdl::SdlMixer> mixer = sdl::SdlMixer::Open();
            if (!mixer) {
                ADD_FAILURE() << "no mixer";
            } else {
                // The output format is the device's, not the clip's 22050 Hz mono, so measurements
                // must use these values.
                heard.rate = mixer->frequency();
                heard.channels = mixer->deviceChannels();
                sdl::SdlAudioDevice device(*mixer);
                // A failed ASSERT inside `play` leaves only the lambda; the stop and clean-up
                // still run.
                play(device);
                device.StopAll();
            }
        }
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        unsetenv("SDL_AUDIODRIVER");
        std::ifstream in(path, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Takes the raw bytes as 16-bit samples in host order; an odd last byte is dropped.
        heard.samples.resize(bytes.size() / 2);
        if (!heard.samples.empty()) std::memcpy(heard.samples.data(), bytes.data(), heard.samples.size() * 2);
        return heard;
    }
};

TEST_F(SoundTest, PlayedClipReachesTheOutputAtItsVolumeAndStopsWhenStopped) {
    const AudioClip tone("tone", SineWav(0.2));
    ASSERT_TRUE(tone.ok());
    struct Run {
        float volume;
        Heard heard;
    };
    Run runs[] = {{1.0f, {}}, {0.5f, {}}};
    for (Run& run : runs) {
        // The volume in the name gives each run its own recording.
        run.heard = Capture("out" + std::to_string(run.volume) + ".raw", [&](AudioDevice& device) {
            const AudioDevice::Voice voice = device.Play(tone, run.volume, true);
            ASSERT_NE(0u, voice);
            // Longer than the 0.2 s clip, so only a looping voice can still be playing.
            Sleep(0.5);
            EXPECT_TRUE(device.IsPlaying(voice)) << "looping";
            device.Stop(voice);
            EXPECT_FALSE(device.IsPlaying(voice));
            // Outlasts the 0.2 s tail measured below, leaving 0.15 s for sound already buffered at
            // the stop.
            Sleep(0.35);
        });
        SCOPED_TRACE("volume " + std::to_string(run.volume));
        ASSERT_GT(run.heard.rate, 0);
        EXPECT_EQ(0, run.heard.TailPeak(0.2)) << "silence after the stop";
    }
    // Expected near 11585 and 5793. The ratio check is the tighter one, since any gain common to
    // both runs cancels out.
    const double full = runs[0].heard.LoudRms(), half = runs[1].heard.LoudRms();
    // A sine at half of full scale has an RMS of 0.5 * 32767 / sqrt(2).
    EXPECT_NEAR(full, 0.5 * 32767 / std::sqrt(2.0), 1500);
    EXPECT_NEAR(half / full, 0.5, 0.06);
}

TEST_F(SoundTest, ClipPlayedOnceEndsAfterItsLengthAndStaleVoicesReadAsStopped) {
    const AudioClip tone("tone", SineWav(0.15));
    Capture("once.raw", [&](AudioDevice& device) {
        const AudioDevice::Voice first = device.Play(tone, 1, false);
        ASSERT_NE(0u, first);
        EXPECT_TRUE(device.IsPlaying(first));
        // Three times the clip's length; the end must show even before Update is called.
        Sleep(0.45);
        EXPECT_FALSE(device.IsPlaying(first));
        device.Update();
        // The channel is free again; a new voice on it must not revive the old handle.
        const AudioDevice::Voice second = device.Play(tone, 1, true);
        EXPECT_NE(first, second);
        EXPECT_FALSE(device.IsPlaying(first));
        // Stopping through the old handle must leave the new voice alone.
        device.Stop(first);
        EXPECT_TRUE(device.IsPlaying(second));
    });
}

TEST_F(SoundTest, LongClipsStreamAndASecondOneReplacesTheFirst) {
    // One second past the streaming threshold, so both long clips stream and neither ends during
    // the test.
    const AudioClip music("music", SineWav(AudioClip::kStreamSeconds + 1, 22050, 0.5));
    const AudioClip other("other", SineWav(AudioClip::kStreamSeconds + 1, 22050, 0.25, 660));
    const AudioClip beep("beep", SineWav(0.2));
    ASSERT_TRUE(music.streamed());
    ASSERT_FALSE(beep.streamed());
    Heard heard = Capture("stream.raw", [&](AudioDevice& device) {
        const AudioDevice::Voice first = device.Play(music, 1, true);
        ASSERT_NE(0u, first);
        EXPECT_FALSE(music.IsDecoded()) << "streamed, not decoded whole";
        // A short clip has to play alongside the stream without taking its place.
        const AudioDevice::Voice effect = device.Play(beep, 1, false);
        EXPECT_NE(0u, effect);
        Sleep(0.3);
        EXPECT_TRUE(device.IsPlaying(first));
        EXPECT_GT(device.Position(first), 0.1);
        device.Pause(first, true);
        // A paused voice reads as not playing, yet its handle stays valid and can be resumed.
        EXPECT_FALSE(device.IsPlaying(first)) << "paused";
        device.Pause(first, false);
        EXPECT_TRUE(device.IsPlaying(first));
        const AudioDevice::Voice second = device.Play(other, 1, false);
        ASSERT_NE(0u, second);
        EXPECT_NE(first, second);
        EXPECT_FALSE(device.IsPlaying(first)) << "one stream at a time: the first is stopped";
        EXPECT_TRUE(device.IsPlaying(second));
        device.Stop(first);  // stale: must not stop the second
        EXPECT_TRUE(device.IsPlaying(second));
        Sleep(0.2);
        device.Stop(second);
        EXPECT_FALSE(device.IsPlaying(second));
        Sleep(0.3);
    });
    ASSERT_GT(heard.rate, 0);
    // A low floor on purpose: even the quieter tone alone would measure about 5800.
    EXPECT_GT(heard.LoudRms(), 2000) << "the streams were heard";
    EXPECT_EQ(0, heard.TailPeak(0.2)) << "silence after the stop";
}

// A long clip the game decoded ahead plays from its samples, not from the one music stream: a
// streamed clip started after it leaves it playing.
TEST_F(SoundTest, ALongClipDecodedAheadPlaysFromItsSamples) {
    const AudioClip music("music", SineWav(AudioClip::kStreamSeconds + 1, 22050, 0.5));
    const AudioClip other("other", SineWav(AudioClip::kStreamSeconds + 1, 22050, 0.25, 660));
    ASSERT_TRUE(music.streamed());
    // Calling Samples() is what decodes the clip, so this check is also the set-up and must come
    // before Play. The clip still reports itself as streamed.
    ASSERT_FALSE(music.Samples().empty());
    Heard heard = Capture("decoded.raw", [&](AudioDevice& device) {
        const AudioDevice::Voice first = device.Play(music, 1, true);
        ASSERT_NE(0u, first);
        Sleep(0.3);
        EXPECT_TRUE(device.IsPlaying(first));
        EXPECT_GT(device.Position(first), 0.1);
        const AudioDevice::Voice second = device.Play(other, 1, false);
        ASSERT_NE(0u, second);
        EXPECT_TRUE(device.IsPlaying(first)) << "not on the stream the second one took";
        EXPECT_TRUE(device.IsPlaying(second));
        Sleep(0.2);
        device.Stop(first);
        device.Stop(second);
        EXPECT_FALSE(device.IsPlaying(first));
        Sleep(0.3);
    });
    ASSERT_GT(heard.rate, 0);
    EXPECT_GT(heard.LoudRms(), 2000) << "the decoded clip was heard";
    EXPECT_EQ(0, heard.TailPeak(0.2)) << "silence after the stop";
}

TEST_F(SoundTest, UnreadableClipPlaysAsNothingWithOneLogLine) {
    const AudioClip broken("broken", std::vector<unsigned char>{'n', 'o', 'p', 'e'});
    // Cleared after the clip is built, so only lines logged from here on are counted.
    Log::ClearHistory();
    Capture("broken.raw", [&](AudioDevice& device) {
        EXPECT_EQ(0u, device.Play(broken, 1, false));
        // The second attempt must fail in the same way but add no further log line.
        EXPECT_EQ(0u, device.Play(broken, 1, false));
    });
    int lines = 0;
    for (const LogLine& line : Log::History()) lines += line.text.find("broken") != std::string::npos;
    EXPECT_EQ(1, lines);
}

}  // namespace
}  // namespace dressup
