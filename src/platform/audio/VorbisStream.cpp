/*
 * Decodes OGG Vorbis data held in memory, either piece by piece or whole in segments that may run
 * in parallel. The constructor opens the stream and checks its format; any problem leaves an error
 * text, which makes ok() false, Read return 0 and Seek return false. The segmented decode first
 * opens a probe for the format and length, then gives each job its own stream over the same bytes,
 * so jobs share no decoder state and write to separate ranges of one buffer.
 */
#include "platform/audio/VorbisStream.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/data/OggMemory.h"

namespace dressup {

// The decoder keeps the address of `memory` as its data source, so both sit in one heap block
// whose address stays fixed.
struct VorbisStream::State {
    OggMemory memory;
    OggVorbis_File file{};
    // Separate from ok(): a file that opens but fails a later format check still has decoder
    // memory to clear.
    bool open = false;
};

VorbisStream::VorbisStream(std::span<const std::uint8_t> file) : state_(std::make_unique<State>()) {
    state_->memory = {file.data(), file.size(), 0};
    if (file.empty() || ov_open_callbacks(&state_->memory, &state_->file, nullptr, 0, OggMemoryCallbacks()) < 0) {
        error_ = "not a readable OGG Vorbis file";
        return;
    }
    state_->open = true;
    const vorbis_info* info = ov_info(&state_->file, -1);
    if (!info || (info->channels != 1 && info->channels != 2) || info->rate <= 0) {
        error_ = "OGG Vorbis stream is not mono or stereo at a valid rate";
        return;
    }
    channels_ = info->channels;
    sampleRate_ = static_cast<int>(info->rate);
    chained_ = ov_streams(&state_->file) > 1;
    // Read uses one frame size for the whole file, so a link with another channel count would
    // upset its buffer arithmetic.
    for (long link = 1; link < ov_streams(&state_->file); ++link) {
        const vorbis_info* li = ov_info(&state_->file, static_cast<int>(link));
        if (!li || li->channels != channels_ || li->rate != info->rate) {
            error_ = "OGG file with streams of different formats";
            return;
        }
    }
    const ogg_int64_t total = ov_pcm_total(&state_->file, -1);
    if (total < 0) {
        error_ = "OGG length unknown";
        return;
    }
    frames_ = total;
}

VorbisStream::~VorbisStream() {
    if (state_->open) ov_clear(&state_->file);
}

long VorbisStream::Read(std::int16_t* out, long maxFrames) {
    if (!ok() || maxFrames <= 0) return 0;
    constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
    const long frameBytes = 2L * channels_;
    long done = 0;
    while (done < maxFrames) {
        int section = 0;
        // The cap keeps the int cast in range and is a multiple of the frame size (1048576 bytes
        // is 262144 stereo frames), so no request ends inside a frame. ov_read may return less
        // than asked, hence the loop.
        const long bytes = std::min((maxFrames - done) * frameBytes, 1L << 20);
        const long n = ov_read(&state_->file, reinterpret_cast<char*>(out + done * channels_), static_cast<int>(bytes),
                               kBigEndian, 2, 1, &section);
        if (n == OV_HOLE) continue;  // a gap in the data: the decoder resynchronises
        // Frames decoded before the error are handed over first; -1 is returned only when this
        // call has none.
        if (n < 0) return done > 0 ? done : -1;
        if (n == 0) break;
        done += n / frameBytes;
    }
    return done;
}

bool VorbisStream::Seek(std::int64_t frame) {
    return ok() && ov_pcm_seek(&state_->file, static_cast<ogg_int64_t>(frame)) == 0;
}

bool DecodeVorbisInSegments(std::span<const std::uint8_t> file, int segments, const ForEachJob& forEach,
                            std::vector<std::int16_t>& samples, std::string& error) {
    samples.clear();
    const VorbisStream probe(file);
    if (!probe.ok()) {
        error = probe.error();
        return false;
    }
    // A chain restarts its decoder at each link, which a seek into the middle would not see the
    // same way; a stated length beyond what the bytes can hold (at most half a long block, 4096
    // frames, per byte) is a broken final page. Both decode in one pass instead.
    if (probe.chained()) {
        error = "chained OGG streams decode in one pass";
        return false;
    }
    const std::int64_t total = probe.frames();
    if (total > static_cast<std::int64_t>(file.size()) * 4096) {
        error = "OGG states a length its data cannot hold";
        return false;
    }
    const int channels = probe.channels();
    // Pieces cover at least 4096 frames unless there is just one: 10000 frames with 8 segments
    // asked for give 10000 / 4096 = 2 pieces. Zero or negative requests give 1.
    const std::int64_t pieces = std::clamp<std::int64_t>(segments, 1, std::max<std::int64_t>(total / 4096, 1));
    samples.resize(static_cast<std::size_t>(total) * static_cast<std::size_t>(channels));
    std::vector<std::int16_t> beyond;  // what the last piece finds past the stated length
    // One char per piece, so jobs on different threads set separate bytes without a lock.
    std::vector<char> failed(static_cast<std::size_t>(pieces), 0);
    forEach(static_cast<std::size_t>(pieces), [&](std::size_t i) {
        // A piece ends where the next begins, whatever the rounding: 10001 frames in 2 pieces
        // split into 0-5000 and 5000-10001.
        const std::int64_t from = total * static_cast<std::int64_t>(i) / pieces;
        const std::int64_t to = total * static_cast<std::int64_t>(i + 1) / pieces;
        VorbisStream stream(file);
        if (!stream.ok() || (from > 0 && !stream.Seek(from))) {
            failed[i] = 1;
            return;
        }
        const long want = static_cast<long>(to - from);
        long got = 0;
        while (got < want) {
            const long n = stream.Read(samples.data() + (from + got) * channels, want - got);
            if (n <= 0) break;
            got += n;
        }
        if (got != want) {
            failed[i] = 1;
            return;
        }
        // Only the last job touches `beyond`, so it needs no lock. With a stated length of 0 the
        // single piece wants nothing and all samples come from here.
        if (static_cast<std::int64_t>(i) + 1 == pieces) {
            std::int16_t chunk[4096];
            for (;;) {
                const long n = stream.Read(chunk, static_cast<long>(std::size(chunk)) / channels);
                if (n < 0) failed[i] = 1;
                if (n <= 0) break;
                beyond.insert(beyond.end(), chunk, chunk + n * channels);
            }
        }
    });
    if (std::find(failed.begin(), failed.end(), 1) != failed.end()) {
        samples.clear();
        error = "an OGG segment could not be decoded";
        return false;
    }
    // Appended after forEach returns, because growing `samples` earlier could move the buffer
    // while other jobs write into it.
    samples.insert(samples.end(), beyond.begin(), beyond.end());
    return true;
}

}  // namespace dressup
