// SdlMixer: our own mixer on an SDL audio device's callback: 32 channels of clips and one music
// stream, summed in int32 and clamped to the device's int16 stereo (or mono).
//
// Short clips are converted once to the device's format (channels, rate: linear resampling) and
// kept. Long ones (music) stream from their file bytes: a feeder decodes them ahead into a ring
// the callback reads (on its own thread; in a browser build without threads, Update feeds it a
// bounded amount per frame), so neither the callback nor the game thread decodes as it plays.
// Only one clip streams at a time: starting a second stops the first (its voice reads as
// stopped), which is what a game switching its music wants anyway. Each play gets a voice
// handle that stays valid (reads as stopped) after its channel is reused.
//
// The callback takes no lock of ours: the game thread changes what it reads only under SDL's
// device lock, for a few assignments. Steady play allocates nothing in the callback.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/audio/VorbisStream.h"

namespace dressup::sdl {

struct Voice {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return channel >= 0; }
};

// Converts interleaved int16 frames from one rate and channel count to another, piece by piece:
// linear interpolation between neighbouring frames, continuous across pieces (a looping stream
// fed its start again after its end plays through without a seam).
class Resampler {
public:
    void Reset(int fromRate, int toRate, int fromChannels, int toChannels);
    // The most frames Convert can write for `frames` input frames.
    std::size_t MaxOutput(std::size_t frames) const;
    // Converts `frames` input frames; returns the frames written to `out`.
    std::size_t Convert(const std::int16_t* in, std::size_t frames, std::int16_t* out);
    // Writes what the last input frame still owes (the end of a stream that does not loop).
    std::size_t Flush(std::int16_t* out);

private:
    void Frame(const std::int16_t* in, std::int16_t* frame) const;
    std::int64_t from_ = 1, to_ = 1;
    int inChannels_ = 1, outChannels_ = 1;
    // The next output frame's place: input frame (phase_ / to_) of the current piece, where -1 is
    // the previous piece's last frame.
    std::int64_t phase_ = 0;
    std::int16_t last_[2] = {};
    bool haveLast_ = false;
};

class SdlMixer {
public:
    static constexpr int kChannels = 32;  // enough that effects never cut each other
    static constexpr int kMusicChannel = kChannels;  // the voice channel of the music stream

    // Opens the audio device (SDL audio must be initialised); null with a log line when none.
    static std::unique_ptr<SdlMixer> Open();
    // A mixer with no device, mixed by calling Mix and fed by calling FeedMusic (tests).
    static std::unique_ptr<SdlMixer> OpenWithoutDevice(int frequency, int channels);
    ~SdlMixer();
    SdlMixer(const SdlMixer&) = delete;
    SdlMixer& operator=(const SdlMixer&) = delete;

    // Converts interleaved int16 samples once under `key`; later calls with the key reuse it.
    // False (one log line naming `name`) when the samples cannot be used.
    bool Load(std::uint64_t key, const std::string& name, const std::int16_t* samples, std::size_t count,
              int channels, int sampleRate);
    // Registers a clip streamed from `fileBytes` (WAV or OGG) under `key`; the bytes must stay
    // valid while the mixer lives. An OGG's headers are read here; a WAV's samples are its bytes,
    // copied. False (one log line) when they cannot be read.
    bool LoadStream(std::uint64_t key, const std::string& name, const std::uint8_t* fileBytes, std::size_t size);
    // The same, keeping samples already in the device's format as they are instead of a copy.
    bool Load(std::uint64_t key, const std::string& name, std::shared_ptr<const std::vector<std::int16_t>> samples,
              int channels, int sampleRate);
    // True once Load or LoadStream succeeded for the key.
    bool IsLoaded(std::uint64_t key) const;
    // True once Load or LoadStream was tried for the key (a failed clip is not retried).
    bool WasTried(std::uint64_t key) const { return clips_.count(key) != 0; }
    // Starts the clip at volume 0..1, looping or once; an empty voice when it cannot play.
    Voice Play(std::uint64_t key, float volume, bool loop);
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;
    void SetVolume(Voice voice, float volume);
    // A loop switched off lets the current pass finish; switched on, the voice goes round again
    // (the music: the ring's ~0.7 s decoded ahead play out first).
    void SetLoop(Voice voice, bool loop);
    void Pause(Voice voice, bool paused);
    // True while the voice is alive and paused.
    bool IsPaused(Voice voice) const;
    // Seconds into the clip (within the current pass) of a live voice; 0 otherwise.
    double Position(Voice voice) const;
    void StopAll();
    // Once per frame: feeds the music where there is no feeder thread.
    void Update();

    // Mixes `frames` frames of what is playing into `out` (interleaved, deviceChannels() per
    // frame), as the device's callback does.
    void Mix(std::int16_t* out, int frames);
    // Decodes music into the ring until it is full or `maxFrames` device frames were added;
    // the frames added.
    std::size_t FeedMusic(std::size_t maxFrames = SIZE_MAX);

    int frequency() const { return frequency_; }
    int deviceChannels() const { return channels_; }

private:
    SdlMixer() = default;
    bool Owns(Voice voice) const;
    void Lock() const;
    void Unlock() const;
    void StopMusic();
    void FeederLoop();
    static void Callback(void* self, std::uint8_t* stream, int len);

    struct Clip {
        std::vector<std::int16_t> data;  // device format; a streamed WAV: its own samples
        std::shared_ptr<const std::vector<std::int16_t>> shared;  // instead of data: the clip's own
        const std::vector<std::int16_t>& Samples() const { return shared ? *shared : data; }
        std::span<const std::uint8_t> file;  // a streamed OGG's bytes
        int fileChannels = 0, fileRate = 0;  // a streamed clip's own format
        double length = 0;  // seconds
        bool ok = false, streamed = false;
    };
    // Read by the callback; written by the game thread under the device lock.
    // What every voice has, a clip's or the music's.
    struct Playing {
        std::int32_t gain = 0;  // volume in 1/4096
        bool active = false, paused = false;
    };
    struct Channel : Playing {
        const std::int16_t* data = nullptr;  // device format
        std::size_t frames = 0, pos = 0;
        bool loop = false;
    };
    // The music: a ring of device-format frames the feeder fills and the callback empties.
    struct Music : Playing {
        std::uint64_t played = 0;  // device frames heard since Play
        double length = 0;         // seconds per pass
    };
    // The voice's state (read or changed under the device lock).
    Playing& PlayingOf(Voice voice) {
        return voice.channel == kMusicChannel ? static_cast<Playing&>(music_) : voices_[voice.channel];
    }
    const Playing& PlayingOf(Voice voice) const { return const_cast<SdlMixer*>(this)->PlayingOf(voice); }

    std::unordered_map<std::uint64_t, Clip> clips_;
    Channel voices_[kChannels];
    Music music_;
    std::uint64_t serials_[kChannels + 1] = {};
    int frequency_ = 0, channels_ = 0;
    std::uint32_t device_ = 0;       // SDL_AudioDeviceID; 0 without a device
    std::vector<std::int32_t> sum_;  // the callback's accumulator

    // The ring: positions count frames since the music started; the feeder owns `written_`,
    // the callback `read_`.
    static constexpr std::size_t kRingFrames = 1 << 15;  // ~0.74 s at 44.1 kHz
    std::vector<std::int16_t> ring_;
    std::atomic<std::uint64_t> written_{0}, read_{0};
    std::atomic<bool> musicLoop_{false}, sourceEnded_{false};

    // The feeder's source, changed under feedMutex_ (held for one piece of decoding at a time).
    std::mutex feedMutex_;
    const Clip* source_ = nullptr;
    std::unique_ptr<VorbisStream> vorbis_;
    std::size_t pcmPos_ = 0;       // next frame of a streamed WAV
    bool readSinceRewind_ = false;  // a looping source that yields nothing ends instead
    Resampler resampler_;
    std::vector<std::int16_t> decoded_, converted_;
    // The feeder thread (none without a device, or without threads).
    std::thread feeder_;
    std::mutex wakeMutex_;
    std::condition_variable feederWake_;
    bool feederQuit_ = false, feederWork_ = false;
    std::atomic<bool> streaming_{false};
};

}  // namespace dressup::sdl
