/*
 * Recognises WAV and OGG Vorbis data held in memory and turns it into either a short description
 * or interleaved 16-bit samples. The two public readers first detect the format from the
 * signature, then follow one of two paths: a chunk walk that locates the WAV samples inside the
 * caller's bytes, or a vorbisfile decoder reading from memory. Both paths check channels, sample
 * rate and layout before handing anything on, so the later divisions and copies rely on those
 * checks. Failures travel upwards as a false result and an error text, not as exceptions. For OGG,
 * opening must succeed before decoding.
 */
#include "platform/data/SoundFile.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>

#include "platform/data/OggMemory.h"

namespace dressup {

namespace {

// Little-endian whatever the host: bytes 44 AC (hex) give 0xAC44, which is 44100.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
// The bytes are widened to unsigned before shifting, because a top byte of 0x80 or more shifted by
// 24 as a plain int would run into the sign bit.
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The size test comes first, so input shorter than the tag gives false instead of reading past the
// end.
bool Starts(std::span<const std::uint8_t> b, std::size_t at, const char* tag) {
    return b.size() >= at + 4 && std::memcmp(b.data() + at, tag, 4) == 0;
}

// ---- WAV ----

struct WavLayout {
    int channels = 0;
    int sampleRate = 0;
    int bits = 0;
    // Points into the caller's bytes, so the layout is usable only while they live.
    const std::uint8_t* data = nullptr;
    std::int64_t frames = 0;
};

// Walks the chunks from byte 12, just after the RIFF header, and stops at the first data chunk.
// Unknown chunks are stepped over. On false, `w` may already hold some of the refused values, so
// callers must not use it.
bool ParseWav(std::span<const std::uint8_t> b, WavLayout& w, std::string& error) {
    if (b.size() < 12 || !Starts(b, 0, "RIFF") || !Starts(b, 8, "WAVE")) {
        error = "not a WAV file";
        return false;
    }
    bool haveFmt = false;
    int blockAlign = 0;
    std::size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const std::uint8_t* chunk = b.data() + pos;
        const std::uint64_t size = U32(chunk + 4);
        const std::uint8_t* body = chunk + 8;
        // Cannot wrap below zero: the loop condition guarantees that the 8-byte chunk header fits.
        const std::size_t available = b.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            // Both the stated size and the bytes really present must cover the 16 bytes read
            // below.
            if (size < 16 || available < 16) {
                error = "WAV format chunk is truncated";
                return false;
            }
            int format = U16(body);
            w.channels = U16(body + 2);
            w.sampleRate = static_cast<int>(U32(body + 4));
            blockAlign = U16(body + 12);
            w.bits = U16(body + 14);
            // The extensible header carries the real format in the first two bytes of its GUID.
            if (format == 0xFFFE && size >= 40 && available >= 40) format = U16(body + 24);
            if (format != 1) {
                error = "WAV encoding " + std::to_string(format) + " is not supported (PCM only)";
                return false;
            }
            if (w.bits != 8 && w.bits != 16) {
                error = "WAV with " + std::to_string(w.bits) + "-bit samples is not supported (8 or 16 bit only)";
                return false;
            }
            if (w.channels != 1 && w.channels != 2) {
                error = "WAV with " + std::to_string(w.channels) + " channels is not supported (mono or stereo only)";
                return false;
            }
            // A stated rate above the int range typically turns negative in the cast and is caught
            // by the first test; the message therefore prints the unsigned value from the file.
            if (w.sampleRate <= 0 || static_cast<std::uint32_t>(w.sampleRate) > 1000000u) {
                error = "WAV sample rate " + std::to_string(U32(body + 4)) + " is not valid";
                return false;
            }
            // For 16-bit stereo this must be 2 * 16 / 8 = 4. The check also makes blockAlign at
            // least 1, which the division in the data branch needs, and ties the frame count to
            // the number of bytes the decoder copies.
            if (blockAlign != w.channels * w.bits / 8) {
                error = "WAV block size " + std::to_string(blockAlign) + " does not match its format";
                return false;
            }
            haveFmt = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFmt) {
                error = "WAV data comes before its format chunk";
                return false;
            }
            // A truncated file (or a streamed one with a placeholder size) plays what is there.
            const std::uint64_t usable = size < available ? size : available;
            // A stated size of zero is a valid empty clip, while a non-empty chunk without one
            // whole frame is an error.
            if (size > 0 && usable < static_cast<std::uint64_t>(blockAlign)) {
                error = "WAV file is cut off at its data chunk (no samples)";
                return false;
            }
            w.data = body;
            // A trailing partial frame is dropped: 10 usable bytes with 4-byte blocks give 2
            // frames.
            w.frames = static_cast<std::int64_t>(usable / static_cast<std::uint64_t>(blockAlign));
            return true;
        }
        pos += 8 + size + (size & 1);  // chunks are padded to even sizes
    }
    error = haveFmt ? "WAV file has no data chunk" : "WAV file has no format chunk";
    return false;
}

// ---- OGG Vorbis from memory ----

const char* VorbisError(int code) {
    switch (code) {
        case OV_EREAD: return "read error";
        case OV_ENOTVORBIS: return "not Vorbis audio";
        case OV_EVERSION: return "unsupported Vorbis version";
        case OV_EBADHEADER: return "bad Vorbis header";
        case OV_EFAULT: return "decoder fault";
        case OV_EBADLINK: return "corrupt stream";
        case OV_EINVAL: return "invalid stream";
        default: return "cannot decode";
    }
}

// An opened stream with checked format; `error` set and false on failure.
class OggFile {
public:
    explicit OggFile(std::span<const std::uint8_t> b) : mem_{b.data(), b.size(), 0} {}
    ~OggFile() {
        // Clears the decoder only after a successful open; vorbisfile cleans up after a failed one
        // itself.
        if (open_) ov_clear(&vf_);
    }
    // A copy would clear the same decoder state twice, and the decoder keeps the address of this
    // object's mem_ as its data source.
    OggFile(const OggFile&) = delete;
    OggFile& operator=(const OggFile&) = delete;

    bool Open(std::string& error) {
        const int r = ov_open_callbacks(&mem_, &vf_, nullptr, 0, OggMemoryCallbacks());
        if (r < 0) {
            error = std::string("not a readable OGG Vorbis file: ") + VorbisError(r);
            return false;
        }
        // Set before the format checks, so that the destructor also releases a stream that opens
        // but is then refused.
        open_ = true;
        const vorbis_info* info = ov_info(&vf_, -1);
        if (!info) {
            error = "OGG file has no Vorbis stream";
            return false;
        }
        channels = info->channels;
        sampleRate = static_cast<int>(info->rate);
        // An OGG file may chain several streams, but the result carries a single channel count and
        // rate. A 44100 Hz stream followed by a 48000 Hz one is therefore refused.
        for (long link = 1; link < ov_streams(&vf_); ++link) {
            const vorbis_info* li = ov_info(&vf_, static_cast<int>(link));
            if (!li || li->channels != channels || li->rate != info->rate) {
                error = "OGG file with streams of different formats is not supported";
                return false;
            }
        }
        if (channels != 1 && channels != 2) {
            error = "OGG with " + std::to_string(channels) + " channels is not supported (mono or stereo only)";
            return false;
        }
        if (sampleRate <= 0) {
            error = "OGG sample rate is not valid";
            return false;
        }
        // The -1 asks for the total over all chained streams; a negative answer is an error code,
        // not a length.
        const ogg_int64_t total = ov_pcm_total(&vf_, -1);
        if (total < 0) {
            error = std::string("OGG length unknown: ") + VorbisError(static_cast<int>(total));
            return false;
        }
        frames = total;
        return true;
    }

    // The most frames the file's bytes can hold: every packet takes at least one byte of the
    // page's segment table and yields at most half a long block. A stated length above that is
    // a forged or broken final granule position.
    std::int64_t MostFramesPossible() const {
        // With a long block of 2048, a 1000-byte file is allowed at most 1000 * 1024 = 1024000
        // frames. The widening cast keeps the product out of int range limits.
        return static_cast<std::int64_t>(mem_.size) * (LongBlockSize() / 2);
    }
    // The long block size from the identification header (the first packet of the first page:
    // its byte 28 holds log2 of both block sizes); the format's largest, 8192, when unreadable.
    int LongBlockSize() const {
        constexpr int kLargest = 8192;
        const std::uint8_t* d = mem_.data;
        if (mem_.size < 27 || std::memcmp(d, "OggS", 4) != 0) return kLargest;
        // A page header has 27 fixed bytes, the last being the number of one-byte segment entries
        // that follow. With one entry the packet starts at 28, and its byte 28 sits at offset 56,
        // so 57 bytes are needed.
        const std::size_t packet = 27 + static_cast<std::size_t>(d[26]);
        if (packet + 29 > mem_.size || d[packet] != 1 || std::memcmp(d + packet + 1, "vorbis", 6) != 0) return kLargest;
        // The upper four bits are the long block: 0xB8 gives 11, hence 1 << 11 = 2048.
        const int log2 = d[packet + 28] >> 4;
        return log2 >= 6 && log2 <= 13 ? 1 << log2 : kLargest;
    }
    bool StatedLengthIsPlausible() const { return frames <= MostFramesPossible(); }

    // Decodes into a buffer that grows with what the stream really holds: the stated length
    // only sizes the first reservation, and never beyond what the file can hold.
    bool Decode(std::vector<std::int16_t>& out, std::string& error) {
        // Vorbis packs well under 64 frames into a byte; a longer stream grows the buffer as it goes.
        const std::int64_t expected = std::min({frames, MostFramesPossible(), static_cast<std::int64_t>(mem_.size) * 64});
        out.clear();
        // A 10000-byte stereo file claiming a billion frames, with a long block of 2048, reserves
        // 10000 * 64 = 640000 frames, or 1280000 values.
        out.reserve(static_cast<std::size_t>(expected) * static_cast<std::size_t>(channels));
        // The decoder must write samples in the host's byte order, because the buffer is read back
        // directly as int16.
        constexpr int kBigEndian = std::endian::native == std::endian::big ? 1 : 0;
        int section = 0;
        std::int16_t chunk[8192];
        for (;;) {
            const long n = ov_read(&vf_, reinterpret_cast<char*>(chunk), static_cast<int>(sizeof chunk), kBigEndian,
                                   2, 1, &section);
            if (n == 0) break;
            // OV_HOLE is itself negative, so this test has to stand before the general error test.
            if (n == OV_HOLE) continue;  // a gap in the data: the decoder resynchronises
            if (n < 0) {
                // `out` keeps what was decoded before the fault; the caller has to discard it.
                error = std::string("OGG decoding failed: ") + VorbisError(static_cast<int>(n));
                return false;
            }
            // ov_read counts bytes, not samples: 4096 bytes are 2048 values, or 1024 stereo
            // frames.
            out.insert(out.end(), chunk, chunk + static_cast<std::size_t>(n) / 2);
        }
        // Gives memory back when more than a quarter is spare; below that, another copy of the
        // samples is not worth it.
        if (out.capacity() > out.size() + out.size() / 4) out.shrink_to_fit();
        return true;
    }

    // Filled by Open, and meaningful only when it returned true, since they are set before being
    // checked.
    int channels = 0;
    int sampleRate = 0;
    std::int64_t frames = 0;

private:
    OggMemory mem_;
    OggVorbis_File vf_{};
    bool open_ = false;
};

}  // namespace

// Looks at signatures alone. A RIFF file of another kind is Unknown, while an OGG file with a
// different codec counts as Ogg until Open refuses it.
SoundFormat DetectSoundFormat(std::span<const std::uint8_t> bytes) {
    if (Starts(bytes, 0, "RIFF") && Starts(bytes, 8, "WAVE")) return SoundFormat::Wav;
    if (Starts(bytes, 0, "OggS")) return SoundFormat::Ogg;
    return SoundFormat::Unknown;
}

SoundInfo ReadSoundInfo(std::span<const std::uint8_t> bytes) {
    SoundInfo info;
    info.format = DetectSoundFormat(bytes);
    if (info.format == SoundFormat::Wav) {
        WavLayout w;
        if (!ParseWav(bytes, w, info.error)) return info;
        info.channels = w.channels;
        info.sampleRate = w.sampleRate;
        info.frames = w.frames;
    } else if (info.format == SoundFormat::Ogg) {
        OggFile ogg(bytes);
        if (!ogg.Open(info.error)) return info;
        info.channels = ogg.channels;
        info.sampleRate = ogg.sampleRate;
        info.frames = ogg.frames;
        if (!ogg.StatedLengthIsPlausible()) {
            // The header lies about the length: count what the data really holds.
            std::vector<std::int16_t> samples;
            if (!ogg.Decode(samples, info.error)) return info;
            // Samples are interleaved, so dividing by the checked channel count, 1 or 2, gives
            // frames.
            info.frames = static_cast<std::int64_t>(samples.size()) / info.channels;
        }
    } else {
        info.error = "not a WAV or OGG file";
        return info;
    }
    // Both paths have refused a rate of zero or less by now. For example, 66150 frames at 44100 Hz
    // last 1.5 seconds.
    info.lengthSeconds = static_cast<double>(info.frames) / info.sampleRate;
    return info;
}

// Converts 8-bit WAV to the 16-bit range (0 becomes -32768, 128 becomes 0, 255 becomes 32512).
// Channels and rate are filled in only after success, so a failed sound reports zero frames.
DecodedSound DecodeSound(std::span<const std::uint8_t> bytes) {
    DecodedSound sound;
    const SoundFormat format = DetectSoundFormat(bytes);
    if (format == SoundFormat::Wav) {
        WavLayout w;
        if (!ParseWav(bytes, w, sound.error)) return sound;
        const std::size_t count = static_cast<std::size_t>(w.frames) * static_cast<std::size_t>(w.channels);
        sound.samples.resize(count);
        if (count == 0) {
            // An empty clip: nothing to copy (and no buffer to copy into).
        } else if (w.bits == 16) {
            if constexpr (std::endian::native == std::endian::little) {
                // WAV stores 16-bit samples little-endian, so the bytes already match here.
                // Copying bytes also avoids reading int16 values from a possibly unaligned
                // address.
                std::memcpy(sound.samples.data(), w.data, count * 2);
            } else {
                for (std::size_t i = 0; i < count; ++i)
                    sound.samples[i] = static_cast<std::int16_t>(U16(w.data + 2 * i));
            }
        } else {
            // 8-bit WAV samples are unsigned around 128.
            for (std::size_t i = 0; i < count; ++i)
                sound.samples[i] = static_cast<std::int16_t>((static_cast<int>(w.data[i]) - 128) * 256);
        }
        sound.channels = w.channels;
        sound.sampleRate = w.sampleRate;
    } else if (format == SoundFormat::Ogg) {
        OggFile ogg(bytes);
        if (!ogg.Open(sound.error) || !ogg.Decode(sound.samples, sound.error)) {
            // Drops the partial output of a decode that failed midway.
            sound.samples.clear();
            return sound;
        }
        sound.channels = ogg.channels;
        sound.sampleRate = ogg.sampleRate;
    } else {
        sound.error = "not a WAV or OGG file";
    }
    return sound;
}

}  // namespace dressup
