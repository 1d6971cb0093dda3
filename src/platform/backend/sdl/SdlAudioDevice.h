// SdlAudioDevice: the engine's AudioDevice on SdlMixer. Clips are converted once (keyed by
// AudioClip::id()) on their first Play. A loop change takes effect at the next Play (SDL_mixer
// cannot change it mid-play); positions are measured on the wall clock from Play.
#pragma once

#include <chrono>
#include <unordered_map>

#include "platform/audio/AudioDevice.h"
#include "platform/backend/sdl/SdlMixer.h"

namespace dressup::sdl {

class SdlAudioDevice final : public AudioDevice {
public:
    explicit SdlAudioDevice(SdlMixer& mixer) : mixer_(mixer) {}
    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetLoop(Voice voice, bool loop) override;
    void Pause(Voice voice, bool paused) override;
    bool IsPlaying(Voice voice) const override;
    double Position(Voice voice) const override;
    void Update() override;
    void StopAll() override;

private:
    using Clock = std::chrono::steady_clock;
    struct State {
        sdl::Voice voice;
        double length = 0;
        Clock::time_point started;
        Clock::time_point pausedAt;
        bool paused = false;
    };
    SdlMixer& mixer_;
    std::unordered_map<Voice, State> voices_;
};

}  // namespace dressup::sdl
