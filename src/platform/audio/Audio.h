// Audio: sound clips loaded from resource folders and the audio sources that play them.
// The one header game code includes for sound. Back ends plug in through AudioDevice.h.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/audio/VorbisStream.h"
#include "platform/core/Component.h"

namespace dressup {

// A sound clip (.ogg or .wav under assets/Resources). Length and format come from the file's
// header when loaded; the samples are decoded only when a back end first asks for them. Long
// clips (music) are meant to be streamed: their file is kept, and a back end that streams
// decodes it as it plays instead of asking for Samples().
struct AudioClip {
    // Clips longer than this (seconds) are streamed by back ends that can.
    static constexpr float kStreamSeconds = 5.0f;

    std::string name;        // the file name without extension ("btn_1")
    float length = 0;        // seconds
    int channels = 0;        // 1 or 2
    int frequency = 0;       // sample frames per second
    std::int64_t frames = 0; // sample frames per channel

    AudioClip(std::string clipName, std::vector<unsigned char> fileBytes);
    // False when the header could not be read (the clip then has length 0 and plays nothing).
    bool ok() const { return ok_; }
    // Interleaved int16 samples (frames * channels), decoded on the first call (thread-safe);
    // empty, with one error line, when the file cannot be decoded.
    const std::vector<std::int16_t>& Samples() const;
    // Samples() sooner: an OGG is decoded as `segments` pieces run through `forEach` (on several
    // threads), giving the same samples as one pass. A clip already decoded returns at once.
    const std::vector<std::int16_t>& DecodeInSegments(int segments, const ForEachJob& forEach) const;
    // The samples of Samples(), shared: they stay valid for a holder after the clip is gone.
    std::shared_ptr<const std::vector<std::int16_t>> SharedSamples() const;
    bool IsDecoded() const { return decoded_; }
    // True for a clip a back end should stream from fileBytes() rather than decode whole.
    bool streamed() const { return ok_ && length > kStreamSeconds; }
    // The file of a streamed() clip, unchanged for the clip's lifetime (safe to read from any
    // thread); empty for other clips, whose file is released once Samples() has decoded it.
    std::span<const std::uint8_t> fileBytes() const {
        return streamed() ? std::span<const std::uint8_t>(fileBytes_.data(), fileBytes_.size())
                          : std::span<const std::uint8_t>();
    }
    // Unique for the run; back ends key their converted copies on it.
    std::uint64_t id() const { return id_; }

private:
    void Decode(int segments, const ForEachJob* forEach) const;
    std::uint64_t id_;
    bool ok_ = false;
    mutable std::vector<unsigned char> fileBytes_;
    // Shared so that a back end playing them as they are keeps them without a copy.
    mutable std::shared_ptr<const std::vector<std::int16_t>> samples_;
    mutable std::once_flag decodeOnce_;
    mutable bool decoded_ = false;
};

// Plays one clip at a time. Disabling or destroying the source stops its sound.
class AudioSource : public Component {
public:
    const AudioClip* clip = nullptr;
    // 0..1; changes reach a playing sound by the end of the frame (SetVolume: at once).
    float volume = 1;
    // Changes reach a playing sound by the end of the frame (SetLoop: at once).
    bool loop = false;
    // Play the clip whenever the source is enabled (scene start included).
    bool playOnAwake = true;

    template <class V> void Fields(V& v) {
        v("clip", clip);
        v("volume", volume);
        v("loop", loop);
        v("playOnAwake", playOnAwake);
    }

    // Starts the clip from its beginning (restarting it when it plays); nothing without a clip.
    void Play();
    void Stop();
    void Pause();
    void UnPause();
    // True while the sound is heard: false once a clip that does not loop has played to its
    // end, after Stop, while paused, and without a clip.
    bool isPlaying() const;
    // Seconds into the clip (within the current loop); 0 when stopped.
    float time() const;
    void SetVolume(float v);
    void SetLoop(bool on);
    // The device's handle of the current sound (0: none).
    AudioDevice::Voice voice() const { return voice_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    ~AudioSource() override;

private:
    AudioDevice::Voice voice_ = 0;
    bool paused_ = false;
    float sentVolume_ = 1;
    bool sentLoop_ = false;
};

// The "AudioSource" component type for scene data.
void RegisterAudioComponents();
// The AudioClip loader (.ogg, .wav).
void RegisterAudioResources();
// The end-of-frame device update; silences what a previous engine left playing.
void InstallAudio();

}  // namespace dressup
