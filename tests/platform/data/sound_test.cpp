/*
 * Checks the reading of sound information and the decoding to 16-bit samples, both from bytes in
 * memory. WAV input is built byte by byte from a small description, so a test can spoil one header
 * field at a time; OGG input comes from fixture files, some cut or altered in memory. The same
 * bytes usually go through both ReadSoundInfo and DecodeSound, which have to agree on length and
 * on failure. Samples are interleaved, and a frame is one sample per channel.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/data/Files.h"
#include "platform/data/SoundFile.h"

namespace dressup::test {
namespace {

// The OGG fixtures were made with sox and oggenc:
//   sox -n -r 16000 -c 1 -b 16 m.wav synth 0.5 sine 440 vol 0.5 && oggenc -q 0 -o tone_mono_16k.ogg m.wav
//   sox -n -r 22050 -c 2 -b 16 s.wav synth 0.25 sine 300 sine 600 vol 0.5 && oggenc -q 0 -o tone_stereo_22k.ogg s.wav
// and one long enough for several audio pages (noise does not compress):
//   sox -n -r 8000 -c 1 -b 16 n.wav synth 2 whitenoise vol 0.3 && oggenc -q 0 -o noise_mono_8k_2s.ogg n.wav
std::vector<std::uint8_t> Fixture(const char* name) {
    auto bytes = Files::ReadAllBytes(Files::Combine(DRESSUP_TEST_FIXTURES, std::string("data/") + name));
    // ASSERT macros cannot be used in a function that returns a value, so a missing fixture is
    // recorded as a failure and an empty vector is returned.
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// WAV numbers are little-endian, so the low byte goes first: 0x1234 becomes 34 12.
void Put16(std::vector<std::uint8_t>& b, unsigned v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
// Copies exactly four characters without the terminator, so a tag must have at least four; "fmt "
// needs its trailing space.
void PutTag(std::vector<std::uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// The defaults describe valid mono 16-bit PCM, so a test sets just the fields it is about. Nothing
// is checked for consistency, which is what allows broken headers. `data` holds bytes already
// encoded for `bits`.
struct WavSpec {
    unsigned format = 1;
    unsigned channels = 1;
    std::uint32_t rate = 8000;
    unsigned bits = 16;
    std::vector<std::uint8_t> data;
    bool listChunkFirst = false;  // an odd-sized chunk before "fmt ", to check padding
    bool dataBeforeFmt = false;
    std::uint32_t declaredDataSize = 0;  // 0: the real size
};

std::vector<std::uint8_t> MakeWav(const WavSpec& s) {
    std::vector<std::uint8_t> fmt, chunks, out;
    Put16(fmt, s.format);
    Put16(fmt, s.channels);
    Put32(fmt, s.rate);
    // Bytes per second, then bytes per frame: 44100 Hz stereo at 16 bits gives 176400 and 4.
    Put32(fmt, s.rate * s.channels * s.bits / 8);
    Put16(fmt, s.channels * s.bits / 8);
    Put16(fmt, s.bits);
    auto addChunk = [&](const char* tag, const std::vector<std::uint8_t>& body, std::uint32_t declared) {
        PutTag(chunks, tag);
        Put32(chunks, declared ? declared : static_cast<std::uint32_t>(body.size()));
        chunks.insert(chunks.end(), body.begin(), body.end());
        // RIFF chunks start at even offsets. The pad byte is not counted in the chunk's size, so
        // the three-byte LIST body declares 3 but takes 4.
        if (body.size() % 2) chunks.push_back(0);
    };
    if (s.listChunkFirst) addChunk("LIST", {'a', 'b', 'c'}, 0);
    if (s.dataBeforeFmt) addChunk("data", s.data, s.declaredDataSize);
    addChunk("fmt ", fmt, 0);
    if (!s.dataBeforeFmt) addChunk("data", s.data, s.declaredDataSize);
    PutTag(out, "RIFF");
    // The RIFF size covers the "WAVE" tag and the chunks, but not the "RIFF" tag or the size
    // field, hence the 4. The chunks are gathered first so that their total is known here.
    Put32(out, static_cast<std::uint32_t>(4 + chunks.size()));
    PutTag(out, "WAVE");
    out.insert(out.end(), chunks.begin(), chunks.end());
    return out;
}

std::vector<std::uint8_t> Samples16(const std::vector<std::int16_t>& v) {
    std::vector<std::uint8_t> b;
    // The cast keeps the two's complement bits, so -1 is stored as FF FF.
    for (std::int16_t s : v) Put16(b, static_cast<std::uint16_t>(s));
    return b;
}

TEST(Wav, StereoSixteenBitInfoAndSamples) {
    const std::vector<std::int16_t> samples = {0, -1, 32767, -32768, 1000, -1000, 5, 6};
    WavSpec spec;
    spec.channels = 2;
    spec.rate = 44100;
    spec.data = Samples16(samples);
    // A reader that forgets the pad byte after this odd chunk would look for "fmt " one byte too
    // early.
    spec.listChunkFirst = true;
    const auto wav = MakeWav(spec);

    const SoundInfo info = ReadSoundInfo(wav);
    ASSERT_TRUE(info.ok()) << info.error;
    EXPECT_EQ(info.format, SoundFormat::Wav);
    EXPECT_EQ(info.channels, 2);
    EXPECT_EQ(info.sampleRate, 44100);
    // Eight interleaved samples over two channels make four frames.
    EXPECT_EQ(info.frames, 4);
    EXPECT_DOUBLE_EQ(info.lengthSeconds, 4.0 / 44100);

    const DecodedSound sound = DecodeSound(wav);
    ASSERT_TRUE(sound.ok()) << sound.error;
    EXPECT_EQ(sound.channels, 2);
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.samples, samples);
    EXPECT_EQ(sound.Frames(), 4);
}

TEST(Wav, EightBitIsUnsignedAroundTheMiddle) {
    WavSpec spec;
    spec.bits = 8;
    spec.rate = 11025;
    spec.data = {0, 128, 255, 64, 200};
    const DecodedSound sound = DecodeSound(MakeWav(spec));
    ASSERT_TRUE(sound.ok()) << sound.error;
    // Each byte maps to (value - 128) * 256, so 128 is silence, 200 gives 72 * 256 = 18432, and
    // 255 reaches 32512 rather than 32767.
    EXPECT_EQ(sound.samples, (std::vector<std::int16_t>{-32768, 0, 32512, -16384, 18432}));
    EXPECT_EQ(ReadSoundInfo(MakeWav(spec)).frames, 5);
}

TEST(Wav, TruncatedDataPlaysWhatIsThere) {
    WavSpec spec;
    spec.data = Samples16({1, 2, 3});
    // The header claims 1000 bytes but six follow, so three samples are expected and the claim is
    // ignored.
    spec.declaredDataSize = 1000;
    const auto wav = MakeWav(spec);
    EXPECT_EQ(ReadSoundInfo(wav).frames, 3);
    EXPECT_EQ(DecodeSound(wav).samples, (std::vector<std::int16_t>{1, 2, 3}));
}

TEST(Wav, AnEmptyDataChunkIsAnEmptyClip) {
    // A declared size of zero is a valid silent clip, unlike a file that promises samples and ends
    // right after the chunk header, which is rejected below.
    WavSpec spec;  // no samples, and the header says so
    const auto wav = MakeWav(spec);
    EXPECT_EQ(ReadSoundInfo(wav).frames, 0);
    const DecodedSound sound = DecodeSound(wav);
    EXPECT_TRUE(sound.ok()) << sound.error;
    EXPECT_TRUE(sound.samples.empty());
}

TEST(Wav, UnsupportedOrBrokenFilesAreRejectedClearly) {
    // Each case starts from a valid file with four samples, so the one change made by the callback
    // is the sole cause of the error.
    auto with = [](auto change) {
        WavSpec s;
        s.data = Samples16({1, 2, 3, 4});
        change(s);
        return MakeWav(s);
    };
    auto fmtOnly = with([](WavSpec&) {});
    fmtOnly.resize(12 + 8 + 16);  // RIFF header and the format chunk, no data chunk
    auto cutAtData = with([](WavSpec&) {});
    cutAtData.resize(12 + 8 + 16 + 8);  // ... and the data chunk's header, then the file ends
    struct Case { const char* name; std::vector<std::uint8_t> bytes; const char* message; };
    // `message` is a piece of the expected error text, so the cases check the reason for the
    // refusal and not just that it happened.
    const Case cases[] = {
        {"float samples", with([](WavSpec& s) { s.format = 3; s.bits = 32; }), "PCM only"},
        {"24-bit", with([](WavSpec& s) { s.bits = 24; }), "24-bit"},
        {"six channels", with([](WavSpec& s) { s.channels = 6; }), "6 channels"},
        {"zero rate", with([](WavSpec& s) { s.rate = 0; }), "sample rate"},
        {"data first", with([](WavSpec& s) { s.dataBeforeFmt = true; }), "before its format"},
        {"no data", fmtOnly, "no data chunk"},
        {"cut off at the data chunk", cutAtData, "cut off at its data chunk"},
        {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV or OGG"},
        {"empty", {}, "not a WAV or OGG"},
    };
    for (const Case& c : cases) {
        const SoundInfo info = ReadSoundInfo(c.bytes);
        EXPECT_FALSE(info.ok()) << c.name;
        EXPECT_NE(info.error.find(c.message), std::string::npos) << c.name << ": " << info.error;
        const DecodedSound sound = DecodeSound(c.bytes);
        EXPECT_FALSE(sound.ok()) << c.name;
        EXPECT_TRUE(sound.samples.empty()) << c.name;
    }
}

int ZeroCrossings(const std::vector<std::int16_t>& s, int channels, int channel) {
    int n = 0;
    // Starts at the channel's second sample and compares it with the one a frame earlier: for
    // channel 1 of 2 that is index 3 against 1, then 5 against 3. Zero counts as positive, so
    // touching zero from above is no crossing.
    for (std::size_t i = static_cast<std::size_t>(channels + channel); i < s.size(); i += static_cast<std::size_t>(channels))
        if ((s[i - static_cast<std::size_t>(channels)] < 0) != (s[i] < 0)) ++n;
    return n;
}

TEST(Ogg, InfoWithoutDecoding) {
    struct Case { const char* file; int channels; int rate; std::int64_t frames; };
    // The counts follow from the recorded lengths: 0.5 s at 16000 Hz is 8000 frames, and 0.25 s at
    // 22050 Hz is 5512.5, cut to 5512.
    const Case cases[] = {{"tone_mono_16k.ogg", 1, 16000, 8000}, {"tone_stereo_22k.ogg", 2, 22050, 5512}};
    for (const Case& c : cases) {
        const SoundInfo info = ReadSoundInfo(Fixture(c.file));
        ASSERT_TRUE(info.ok()) << c.file << ": " << info.error;
        EXPECT_EQ(info.format, SoundFormat::Ogg);
        EXPECT_EQ(info.channels, c.channels) << c.file;
        EXPECT_EQ(info.sampleRate, c.rate) << c.file;
        EXPECT_EQ(info.frames, c.frames) << c.file;
        EXPECT_NEAR(info.lengthSeconds, static_cast<double>(c.frames) / c.rate, 1e-9) << c.file;
    }
}

TEST(Ogg, DecodesTheToneItHolds) {
    const DecodedSound mono = DecodeSound(Fixture("tone_mono_16k.ogg"));
    ASSERT_TRUE(mono.ok()) << mono.error;
    EXPECT_EQ(mono.channels, 1);
    EXPECT_EQ(mono.sampleRate, 16000);
    EXPECT_EQ(mono.Frames(), 8000);
    // 440 Hz for half a second crosses zero about 440 times.
    EXPECT_NEAR(ZeroCrossings(mono.samples, 1, 0), 440, 8);
    int peak = 0;
    // Widening to int first leaves room for the magnitude of -32768, which does not fit in 16
    // bits.
    for (std::int16_t s : mono.samples) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_GT(peak, 12000);  // "vol 0.5" of full scale, give or take the codec
    EXPECT_LT(peak, 20000);

    const DecodedSound stereo = DecodeSound(Fixture("tone_stereo_22k.ogg"));
    ASSERT_TRUE(stereo.ok()) << stereo.error;
    EXPECT_EQ(stereo.channels, 2);
    EXPECT_EQ(stereo.Frames(), 5512);
    EXPECT_EQ(stereo.samples.size(), 5512u * 2);
    // Left is 300 Hz, right 600 Hz, for a quarter second: interleaving kept apart.
    EXPECT_NEAR(ZeroCrossings(stereo.samples, 2, 0), 150, 6);
    // Swapped or mixed channels would show here, because the right channel's tone crosses zero
    // twice as often as the left's.
    EXPECT_NEAR(ZeroCrossings(stereo.samples, 2, 1), 300, 8);
}

TEST(Ogg, DamagedFilesGiveErrors) {
    const auto good = Fixture("tone_mono_16k.ogg");
    // The first Ogg page of a Vorbis stream takes 27 + 1 + 30 = 58 bytes, so 60 bytes keep the
    // identification header but not the headers needed for decoding.
    std::vector<std::uint8_t> headerOnly(good.begin(), good.begin() + 60);
    // The correct tag gets these bytes taken for an OGG file, so the failure must come from what
    // follows. The filler is a fixed pattern, the same on each run.
    std::vector<std::uint8_t> garbage = {'O', 'g', 'g', 'S'};
    for (int i = 0; i < 500; ++i) garbage.push_back(static_cast<std::uint8_t>(i * 31));
    for (const auto& bytes : {headerOnly, garbage}) {
        const SoundInfo info = ReadSoundInfo(bytes);
        EXPECT_FALSE(info.ok());
        EXPECT_NE(info.error.find("OGG"), std::string::npos) << info.error;
        const DecodedSound sound = DecodeSound(bytes);
        EXPECT_FALSE(sound.ok());
        EXPECT_TRUE(sound.samples.empty());
    }
}

// The fixture with its last page's granule position (the stream's stated length) replaced, and
// the page checksum made right again so the forgery is all the decoder sees.
std::vector<std::uint8_t> WithFinalGranule(std::vector<std::uint8_t> ogg, std::uint64_t granule) {
    std::size_t last = 0;
    // The last match of the capture pattern marks the start of the final page.
    for (std::size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(ogg.data() + i, "OggS", 4) == 0) last = i;
    // The granule position is eight little-endian bytes at offset 6 of the page header.
    for (int b = 0; b < 8; ++b) ogg[last + 6 + b] = static_cast<std::uint8_t>(granule >> (8 * b));
    // A page is a 27-byte header, a table with one length per segment (the count is byte 26), then
    // the segments. Lengths 255, 255 and 10 would end the page 27 + 3 + 520 bytes after its start.
    std::size_t end = last + 27 + ogg[last + 26];
    for (int seg = 0; seg < ogg[last + 26]; ++seg) end += ogg[last + 27 + seg];
    // Ogg computes the checksum with its own field set to zero, so the old value has to be cleared
    // before the loop.
    for (int b = 0; b < 4; ++b) ogg[last + 22 + b] = 0;
    std::uint32_t crc = 0;
    for (std::size_t i = last; i < end; ++i) {
        // This is Ogg's CRC-32: highest bit first, starting from zero, with no final inversion.
        // The common zlib variant gives other values, and the decoder would reject the page.
        crc ^= static_cast<std::uint32_t>(ogg[i]) << 24;
        for (int k = 0; k < 8; ++k) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04c11db7u : crc << 1;
    }
    for (int b = 0; b < 4; ++b) ogg[last + 22 + b] = static_cast<std::uint8_t>(crc >> (8 * b));
    return ogg;
}

TEST(Ogg, AForgedLengthCostsNoMemoryAndIsNotBelieved) {
    const auto good = Fixture("noise_mono_8k_2s.ogg");
    // A control with the true length, 2 s at 8000 Hz. If the rewritten page were damaged, the
    // larger values below would prove nothing.
    ASSERT_EQ(ReadSoundInfo(WithFinalGranule(good, 16000)).frames, 16000);  // the forgery itself is sound
    // At 8000 Hz, 2^26 frames would be over two hours and 128 MiB of samples; 2^41 does not even
    // fit in 32 bits.
    for (const std::uint64_t granule : {std::uint64_t{1} << 26, std::uint64_t{1} << 30, std::uint64_t{1} << 41}) {
        SCOPED_TRACE(granule);
        const auto forged = WithFinalGranule(good, granule);
        const SoundInfo info = ReadSoundInfo(forged);
        ASSERT_TRUE(info.ok()) << info.error;
        EXPECT_NEAR(info.lengthSeconds, 2.0, 0.05);
        const DecodedSound sound = DecodeSound(forged);
        ASSERT_TRUE(sound.ok()) << sound.error;
        EXPECT_NEAR(static_cast<double>(sound.Frames()), 16000, 300);
        // At most a quarter of spare room, about 20000 for 16000 samples. A buffer reserved from
        // the claimed length would fail this.
        EXPECT_LE(sound.samples.capacity(), sound.samples.size() * 5 / 4);
    }
}

}  // namespace
}  // namespace dressup::test
