// SdlMixer: sound through SDL_mixer. Clips are converted once to the device's format and kept;
// each play gets a voice handle that stays valid (reads as stopped) after its channel is reused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;

namespace dressup::sdl {

struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class SdlMixer {
public:
    static constexpr int kChannels = 32;  // enough that effects never cut the music

    // Opens the audio device (SDL audio must be initialised); null with a log line when none.
    static std::unique_ptr<SdlMixer> Open();
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Converts interleaved int16 samples once under `key`; later calls with the key reuse it.
    // False (one log line naming `name`) when the samples cannot be used.
    bool Load(std::uint64_t key, const std::string& name, const std::int16_t* samples, std::size_t count,
              int channels, int sampleRate);
    bool IsLoaded(std::uint64_t key) const;
    // Starts the clip at volume 0..1, looping or once; an empty voice when it cannot play.
    Voice Play(std::uint64_t key, float volume, bool loop);
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;
    void SetVolume(Voice voice, float volume);
    void Pause(Voice voice, bool paused);
    // True while the voice is alive and paused.
    bool IsPaused(Voice voice) const;
    void StopAll();

    int frequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }

private:
    SdlMixer() = default;
    bool Owns(Voice voice) const;

    struct Clip {
        std::vector<std::uint8_t> data;  // device format; the chunk points into it
        Mix_Chunk* chunk = nullptr;
    };
    std::unordered_map<std::uint64_t, Clip> clips_;
    std::uint64_t serials_[kChannels] = {};
    int frequency_ = 0, channels_ = 0;
    std::uint16_t format_ = 0;
};

}  // namespace dressup::sdl
