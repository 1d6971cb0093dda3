// SdlAudioDevice: the engine's AudioDevice on SdlMixer. Short clips are converted once (keyed by
// AudioClip::id()) on their first Play; streamed clips (music) are opened from their file bytes,
// which reads only the headers, so no Play blocks on decoding a long clip. Only one streamed
// clip plays at a time: playing another stops the first. Positions come from the frames the
// mixer has played. Voices live in one fixed slot per mixer channel, so playing allocates
// nothing once each clip has been loaded.
#pragma once

#include <array>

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
    // Handles carry the mixer's serial (never reused) and the channel, so a lookup is one index.
    static constexpr int kChannelBits = 6;
    static_assert(SdlMixer::kMusicChannel < (1 << kChannelBits));
    const sdl::Voice* Find(Voice voice) const;

    SdlMixer& mixer_;
    std::array<sdl::Voice, SdlMixer::kMusicChannel + 1> slots_{};  // channel < 0: free
};

}  // namespace dressup::sdl
