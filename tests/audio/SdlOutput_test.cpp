// What the player hears: the game's sounds through our mixer with SDL's disk audio driver,
// which writes the mixed output to a file that is read back and measured.
#ifdef DRESSUP_HAVE_SDL

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <thread>

#include "audio/AudioController.h"
#include "audio/MusicController.h"
#include "platform/audio/Audio.h"
#include "platform/backend/sdl/SdlAudioDevice.h"
#include "platform/backend/sdl/SdlMixer.h"
#include "platform/data/Resources.h"
#include "platform/ui/UiTestSupport.h"
#include "ui/ButtonBase.h"

namespace dressup {
namespace {

using Clock = std::chrono::steady_clock;

double Since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// RMS of the mono mix between two times (seconds into the written audio).
struct Written {
    // Samples keep their 16-bit scale, up to 32768 in size, so the levels compared in the test are
    // in those units.
    std::vector<double> mono;
    int rate = 0;
    double Rms(double from, double to) const {
        // Times become sample indexes: at a rate of 44100, 0.5 to 1.0 s covers 22050 up to but not
        // including 44100. Negative times count as 0 and the end is cut at the last sample, so a
        // stretch outside the recording gives 0 instead of reading past it.
        const auto a = static_cast<std::size_t>(std::max(0.0, from) * rate);
        const auto b = std::min(mono.size(), static_cast<std::size_t>(std::max(0.0, to) * rate));
        if (b <= a) return 0;
        double sum = 0;
        for (std::size_t i = a; i < b; ++i) sum += mono[i] * mono[i];
        return std::sqrt(sum / double(b - a));
    }
    // The loudest `window`-second stretch between two times.
    double LoudestRms(double from, double to, double window) const {
        double best = 0;
        // Neighbouring windows overlap by three quarters: 0.05 s windows start 0.0125 s apart, so
        // a short click is not split between two of them and measured too low. A range shorter
        // than the window gives 0.
        for (double t = from; t + window <= to; t += window / 4) best = std::max(best, Rms(t, t + window));
        return best;
    }
};

class SdlOutputTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    }
    // Frames stepped at the pace of the wall clock, as the window runs them.
    void RunFor(double seconds) {
        const Clock::time_point start = Clock::now();
        Clock::time_point last = start;
        while (Since(start) < seconds) {
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
            const Clock::time_point now = Clock::now();
            // The measured time is passed on rather than the nominal 16 ms, because a sleep may
            // overrun and game time would then fall behind the audio device.
            engine().Step(static_cast<float>(std::chrono::duration<double>(now - last).count()));
            last = now;
        }
    }
};

TEST_F(SdlOutputTest, ButtonClickIsHeardOverTheMusicWhichPlaysOnAtLeastSixDecibelsBelowIt) {
    const std::string path = (tempDir() / "heard.raw").string();
    // Both variables have to be set before the audio subsystem starts and the device opens, since
    // SDL reads them then.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    std::unique_ptr<sdl::SdlMixer> mixer = sdl::SdlMixer::Open();
    ASSERT_TRUE(mixer);
    const Clock::time_point opened = Clock::now();  // the file's first sample
    const int rate = mixer->frequency(), channels = mixer->deviceChannels();
    // The device is handed the mixer by reference, so the mixer has to outlive it; the teardown
    // further down keeps to that order.
    Audio::SetDevice(std::make_unique<sdl::SdlAudioDevice>(*mixer));

    // A developer sped the game up: sounds still play out in full on the device's clock.
    engine().SetTimeScale(4);
    AudioController::CreateAtStartup();
    Quorvin::MusicController::CreateAtStartup();
    Canvas& canvas = MakeCanvas("Canvas");
    UIImage& img = MakeImage("ButtonMenu", canvas.transform(), {200, 100});
    img.sceneObject().AddComponent<UIButton>();
    ButtonBase& button = img.sceneObject().AddComponent<ButtonBase>();
    int presses = 0;
    button.OnButtonClick.Add([&](ButtonBase&) { ++presses; });

    // The music alone is measured from 1.0 to 0.2 s before the press, so it needs this much of a
    // lead.
    RunFor(1.5);
    ASSERT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC));
    InputBackend::SetPointerPosition({640, 360});
    InputBackend::SetPointerDown(true);
    // The pointer is down for at least one stepped frame, and the single step after its release
    // lets the button see it go up before the presses are counted.
    RunFor(0.02);
    InputBackend::SetPointerDown(false);
    engine().Step(0.016f);
    const double pressedAt = Since(opened);
    ASSERT_EQ(presses, 1);
    ASSERT_TRUE(AudioController::IsSoundPlaying("btn_1"));
    // A missing btn_1 gives length 0, which the assertion below stops before it reaches the time
    // windows.
    const float clickLength = AudioController::list_srcClips.empty() ? 0 : [] {
        for (const AudioClip* c : AudioController::list_srcClips)
            if (c->name == "btn_1") return c->length;
        return 0.0f;
    }();
    ASSERT_GT(clickLength, 0.02f);

    // The click's object lives as long as the click is heard, not a quarter of it.
    const Clock::time_point clickStart = Clock::now();
    double clickGoneAfter = -1;
    while (Since(clickStart) < clickLength + 1.0 && clickGoneAfter < 0) {
        RunFor(0.001);
        if (!engine().FindObject("__SOUND[btn_1]")) clickGoneAfter = Since(clickStart);
    }
    // At time scale 4, a lifetime counted in game time would end after about 0.25 of the clip. The
    // bound of 0.8 tells the two clocks apart and still leaves room for uneven frames.
    EXPECT_GT(clickGoneAfter, clickLength * 0.8);
    EXPECT_LT(clickGoneAfter, clickLength + 0.5);
    RunFor(1.2);
    EXPECT_TRUE(AudioController::IsSoundPlaying(StreamGroup::MUSIC)) << "the music went on";

    // The device goes first, then the mixer it uses, then SDL's audio. The file is read back only
    // after that, when nothing writes to it any more.
    Audio::SetDevice(nullptr);
    mixer.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Tests that run later in the same process would otherwise inherit the disk driver.
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");

    std::ifstream in(path, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Written heard;
    heard.rate = rate;
    // Samples are two bytes each with the channels interleaved; the integer division drops an
    // incomplete frame at the end.
    const std::size_t frames = bytes.size() / 2 / static_cast<std::size_t>(channels);
    heard.mono.resize(frames);
    for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c) {
            std::int16_t s;
            // In stereo, channel 1 of frame 3 starts at byte (3 * 2 + 1) * 2 = 14. Copying the
            // bytes avoids reading a char buffer through a pointer to another type.
            std::memcpy(&s, bytes.data() + (f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2, 2);
            sum += s;
        }
        heard.mono[f] = sum / channels;
    }
    ASSERT_GT(heard.mono.size(), static_cast<std::size_t>((pressedAt + 1.0) * rate)) << "the file covers the run";

    const double music = heard.Rms(pressedAt - 1.0, pressedAt - 0.2);
    // The search begins a little before the noted press and ends after the click, since wall clock
    // and written audio do not line up exactly. The window is at most half the click, so silence
    // around it does not pull the level down.
    const double mixed = heard.LoudestRms(pressedAt - 0.15, pressedAt + clickLength + 0.5, std::min(0.05, clickLength / 2.0));
    const double after = heard.Rms(pressedAt + clickLength + 0.4, pressedAt + clickLength + 1.1);
    ASSERT_GT(music, 100) << "the music is heard before the press";
    EXPECT_GT(after, music / 4) << "the music plays on after the click";
    // The powers of two unrelated sounds add up, so the click is what remains of the mix after the
    // music's power is taken away. With music 300 and mixed 671 that is about 600, twice the
    // music, or 6.02 dB. The lower limits of 0 and 1e-9 keep the root and the logarithm defined
    // when no click is found.
    const double click = std::sqrt(std::max(0.0, mixed * mixed - music * music));
    const double marginDb = 20 * std::log10(std::max(click, 1e-9) / music);
    EXPECT_GE(marginDb, 6.0) << "click " << click << " over music " << music;
    std::printf("click %.0f, music %.0f, after %.0f: click %.1f dB over the music\n", click, music, after, marginDb);
}

}  // namespace
}  // namespace dressup

#endif  // DRESSUP_HAVE_SDL
