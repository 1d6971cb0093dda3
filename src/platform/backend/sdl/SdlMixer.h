// SdlMixer: sound through SDL_mixer. Short clips are converted once to the device's format and
// kept; long ones (music) are streamed from their file bytes as they play, on SDL_mixer's one
// music stream: starting a second streamed clip stops the first (its voice reads as stopped),
// which is what a game switching its music wants anyway. Each play gets a voice handle that
// stays valid (reads as stopped) after its channel is reused.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
struct _Mix_Music;

namespace dressup::sdl {

struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

class SdlMixer {
public:
    static constexpr int kChannels = 32;  // enough that effects never cut each other
    static constexpr int kMusicChannel = kChannels;  // the voice channel of the music stream

    // Opens the audio device (SDL audio must be initialised); null with a log line when none.
    static std::unique_ptr<SdlMixer> Open();
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Converts interleaved int16 samples once under `key`; later calls with the key reuse it.
    // False (one log line naming `name`) when the samples cannot be used.
    bool Load(std::uint64_t key, const std::string& name, const std::int16_t* samples, std::size_t count,
              int channels, int sampleRate);
    // Registers a clip streamed from `fileBytes` (WAV or OGG) under `key`; the bytes must stay
    // valid while the mixer lives. Only the headers are read here. False (one log line) when
    // SDL_mixer cannot read them.
    bool LoadStream(std::uint64_t key, const std::string& name, const std::uint8_t* fileBytes, std::size_t size);
    // True once Load or LoadStream succeeded for the key.
    bool IsLoaded(std::uint64_t key) const;
    // True once Load or LoadStream was tried for the key (a failed clip is not retried).
    bool WasTried(std::uint64_t key) const { return clips_.count(key) != 0; }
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
        _Mix_Music* music = nullptr;     // streamed clips
    };
    std::unordered_map<std::uint64_t, Clip> clips_;
    std::uint64_t serials_[kChannels + 1] = {};
    int frequency_ = 0, channels_ = 0;
    std::uint16_t format_ = 0;
};

}  // namespace dressup::sdl
