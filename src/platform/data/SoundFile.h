// Sound files: WAV (PCM, 8 or 16 bit) and OGG Vorbis, mono or stereo, any sample rate.
// Information without decoding (clip lengths at start-up) and decoding to interleaved int16.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace dressup {

enum class SoundFormat { Unknown, Wav, Ogg };

struct SoundInfo {
    SoundFormat format = SoundFormat::Unknown;
    int channels = 0;          // 1 or 2
    int sampleRate = 0;        // frames per second
    std::int64_t frames = 0;   // samples per channel
    double lengthSeconds = 0;  // frames / sampleRate
    std::string error;         // empty on success
    bool ok() const { return error.empty(); }
};

struct DecodedSound {
    int channels = 0;
    int sampleRate = 0;
    std::vector<std::int16_t> samples;  // interleaved, frames * channels values
    std::string error;                  // empty on success
    bool ok() const { return error.empty(); }
    std::int64_t Frames() const { return channels > 0 ? static_cast<std::int64_t>(samples.size()) / channels : 0; }
};

// Which format the bytes are, from their signature.
SoundFormat DetectSoundFormat(std::span<const std::uint8_t> bytes);
// Reads headers only (for OGG, the stream's page index; nothing is decoded).
SoundInfo ReadSoundInfo(std::span<const std::uint8_t> bytes);
DecodedSound DecodeSound(std::span<const std::uint8_t> bytes);

}  // namespace dressup
