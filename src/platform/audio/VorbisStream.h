// VorbisStream: an OGG Vorbis file in memory decoded piece by piece (streamed music), and a
// whole-file decode split into segments that run side by side (music decoded before a scene).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace dressup {

class VorbisStream {
public:
    // Opens the stream (reads the headers only). The bytes must outlive the stream.
    explicit VorbisStream(std::span<const std::uint8_t> file);
    ~VorbisStream();
    VorbisStream(const VorbisStream&) = delete;
    VorbisStream& operator=(const VorbisStream&) = delete;

    // False, with error() saying why, when the file cannot be decoded this way.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    int channels() const { return channels_; }
    int sampleRate() const { return sampleRate_; }
    // Frames per channel the file states it holds.
    std::int64_t frames() const { return frames_; }
    // True when the file chains several streams (each one's decoder state starts afresh).
    bool chained() const { return chained_; }

    // Decodes up to `maxFrames` frames of interleaved int16 into `out`: the number decoded, 0 at
    // the end, -1 when the data is corrupt past recovery.
    long Read(std::int16_t* out, long maxFrames);
    // Moves to a frame (exactly: the next Read starts with that frame); false when it cannot.
    bool Seek(std::int64_t frame);

private:
    struct State;
    std::unique_ptr<State> state_;
    std::string error_;
    int channels_ = 0, sampleRate_ = 0;
    std::int64_t frames_ = 0;
    bool chained_ = false;
};

// Runs job(i) for every i in [0, count) and returns when all are done (on several threads or one).
using ForEachJob = std::function<void(std::size_t count, const std::function<void(std::size_t)>& job)>;

// Decodes a whole OGG Vorbis file as `segments` pieces, each from its own decoder seeked to its
// first frame, run through `forEach`, and joins them: the same samples as one pass. False (with
// `error`) when the file cannot be split this way (unreadable, chained, a stated length the data
// does not hold); the caller then decodes it in one pass.
bool DecodeVorbisInSegments(std::span<const std::uint8_t> file, int segments, const ForEachJob& forEach,
                            std::vector<std::int16_t>& samples, std::string& error);

}  // namespace dressup
