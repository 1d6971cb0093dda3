// MixerAudioDevice: plays audio sources through the SDL back end's mixer.
//
// Clips are decoded on worker threads (Preload), so a long piece of music does not hold up the
// first frame; a clip played before its samples are ready starts at the end of the frame in
// which they arrive. Pausing stops the voice (the mixer has no pause), as AudioDevice allows.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/backend/sdl/SdlMixer.h"

namespace dressup::workload {

class MixerAudioDevice final : public AudioDevice {
public:
    // Clips up to this long are decoded inside Play (a beep decodes in well under a millisecond).
    static constexpr float kDecodeAtOnceSeconds = 2.0f;

    explicit MixerAudioDevice(sdl::SdlMixer& mixer) : mixer_(mixer) {}
    ~MixerAudioDevice() override;

    // Starts decoding the clip on a worker thread (once per clip).
    void Preload(const AudioClip& clip);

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
    struct Decode {
        const AudioClip* clip = nullptr;
        std::thread worker;
        std::atomic<bool> done{false};
    };
    struct State {
        const AudioClip* clip = nullptr;
        sdl::Voice voice;
        bool pending = false;  // waiting for its samples
        float volume = 1;
        bool loop = false;
        std::uint64_t startedMs = 0;
    };
    enum class Readiness { Ready, Waiting, Failed };
    // Ready once the clip is in the mixer; converts it when its samples have arrived.
    Readiness Ready(const AudioClip& clip);
    void Start(State& s);

    sdl::SdlMixer& mixer_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Decode>> decodes_;  // by clip id
    std::unordered_map<Voice, State> voices_;
    std::vector<Voice> finished_;  // reused by Update
    Voice next_ = 1;
};

}  // namespace dressup::workload
