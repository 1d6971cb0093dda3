// AudioDevice: what a back end implements so that audio sources are heard.
//
// The engine talks to exactly one device (Audio::Device()). Until a back end installs its own,
// the headless device is in use: nothing is heard, and playback advances with game time (the
// scaled frame time), so a clip that is not looping stops being "playing" one clip length after
// Play - at the same moment a `Seconds{clip.length}` wait started alongside it resumes.
//
// A device must:
//   - Play: start the clip from its beginning at a volume of 0..1, once or looping, and return
//     a voice handle (0 when it cannot play). A handle is never reused within a run, so a
//     stale one reads as stopped.
//   - Stop, SetVolume, SetLoop, Pause: act on a live voice; do nothing for a stale or 0 handle.
//     (SetLoop and Pause may be approximated by a device that cannot change them mid-play: a
//     loop flag change may take effect at the next Play, a pause may stop the voice.)
//   - IsPlaying: true while the voice is audible (not paused, not ended, not stopped).
//   - Position: seconds into the clip of a live voice (within the loop), 0 otherwise.
//   - Update: called once per frame at the end of the frame (free finished voices).
//   - StopAll: silence everything (a fresh engine, quitting).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace dressup {

struct AudioClip;

class AudioDevice {
public:
    using Voice = std::uint64_t;
    virtual ~AudioDevice() = default;
    virtual Voice Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void SetLoop(Voice voice, bool loop) = 0;
    virtual void Pause(Voice voice, bool paused) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    virtual double Position(Voice voice) const = 0;
    virtual void Update() = 0;
    virtual void StopAll() = 0;
};

// The silent device: a virtual clock on game time. Also what tests inspect. Voices live in
// reused slots, so steady play allocates nothing.
class HeadlessAudioDevice final : public AudioDevice {
public:
    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    void SetLoop(Voice voice, bool loop) override;
    void Pause(Voice voice, bool paused) override;
    bool IsPlaying(Voice voice) const override;
    double Position(Voice voice) const override;
    void Update() override;
    void StopAll() override;

    // Volume a live voice plays at (0 when none): lets tests check what would be heard.
    float VolumeOf(Voice voice) const;
    // Voices not yet freed (playing, paused, or ended since the last Update).
    std::size_t voiceCount() const { return live_; }

private:
    // Handles are a never-reused serial above the slot index, so a lookup is one index.
    static constexpr int kSlotBits = 20;
    struct State {
        Voice voice = 0;       // 0: a free slot
        double length = 0;     // seconds
        double startedAt = 0;  // game time at which position 0 played
        double pausedAt = 0;
        float volume = 1;
        bool loop = false;
        bool paused = false;
    };
    const State* Find(Voice voice) const;
    State* Find(Voice voice);
    void Free(State& s);
    double Elapsed(const State& s) const;
    std::vector<State> slots_;
    std::vector<std::uint32_t> free_;  // indices of free slots
    std::size_t live_ = 0;
    Voice next_ = 1;
};

namespace Audio {
// The device in use (the headless one unless a back end set another).
AudioDevice& Device();
// Installs a back end's device; null returns to the headless device. Sounds of the old device
// are stopped first.
void SetDevice(std::unique_ptr<AudioDevice> device);
}  // namespace Audio

}  // namespace dressup
