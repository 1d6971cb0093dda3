// OGG Vorbis decoded in segments side by side gives exactly the samples of one pass.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/audio/Audio.h"
#include "platform/audio/VorbisStream.h"
#include "platform/data/Files.h"
#include "platform/data/SoundFile.h"

namespace dressup {
namespace {

// EXPECT is used because ASSERT needs a function that returns void. An unreadable file is recorded
// as a failure and gives empty bytes, so the caller can go on.
std::vector<std::uint8_t> Read(const std::string& path) {
    auto bytes = Files::ReadAllBytes(path);
    EXPECT_TRUE(bytes.has_value()) << path;
    return bytes.value_or(std::vector<std::uint8_t>{});
}

// One thread per job, all at once: the pieces really run side by side.
void OnThreads(std::size_t count, const std::function<void(std::size_t)>& job) {
    // Each thread gets its own copy of job and of i. All are joined before returning, because the
    // job writes into buffers that belong to the caller.
    std::vector<std::thread> threads;
    for (std::size_t i = 0; i < count; ++i) threads.emplace_back(job, i);
    for (std::thread& t : threads) t.join();
}

TEST(VorbisSegments, StitchedSegmentsEqualASinglePassDecode) {
    struct Case {
        std::string file;
        int segments;
    } const cases[] = {
        {std::string(DRESSUP_TEST_FIXTURES) + "/data/noise_mono_8k_2s.ogg", 2},
        {std::string(DRESSUP_TEST_FIXTURES) + "/data/noise_mono_8k_2s.ogg", 3},
        {std::string(DRESSUP_ASSETS_DIR) + "/Resources/Sounds/NonLanguage/music_Fantasyland.ogg", 3},
        {std::string(DRESSUP_ASSETS_DIR) + "/Resources/Sounds/NonLanguage/music_Fantasyland.ogg", 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " in " + std::to_string(c.segments));
        const std::vector<std::uint8_t> file = Read(c.file);
        const DecodedSound once = DecodeSound(file);
        ASSERT_TRUE(once.ok()) << once.error;
        std::vector<std::int16_t> stitched;
        std::string error;
        std::size_t jobs = 0;
        // The runner notes how many pieces it was given. A decoder that quietly fell back to one
        // pass would still produce the right samples, and the count is what would show it.
        ASSERT_TRUE(DecodeVorbisInSegments(file, c.segments,
                                           [&](std::size_t count, const std::function<void(std::size_t)>& job) {
                                               jobs = count;
                                               OnThreads(count, job);
                                           },
                                           stitched, error))
            << error;
        EXPECT_EQ(static_cast<std::size_t>(c.segments), jobs);
        ASSERT_EQ(once.samples.size(), stitched.size());
        // The size of the buffer stands for no difference. The loop stops at the first mismatch,
        // so a failure names one sample instead of printing two whole buffers.
        std::size_t firstDifference = stitched.size();
        for (std::size_t i = 0; i < stitched.size() && firstDifference == stitched.size(); ++i)
            if (stitched[i] != once.samples[i]) firstDifference = i;
        EXPECT_EQ(stitched.size(), firstDifference) << "the samples differ from sample " << firstDifference;
    }
}

TEST(VorbisSegments, FilesThatCannotBeSplitAreLeftToOnePass) {
    // junk starts with the mark of an OGG page but ends before a full page header, so it gets past
    // a check of the first four bytes alone.
    const std::vector<std::uint8_t> junk = {'O', 'g', 'g', 'S', 1, 2, 3}, empty;
    for (const std::vector<std::uint8_t>* file : {&junk, &empty}) {
        // Filled beforehand to show that a failed call empties the output instead of leaving old
        // samples in it.
        std::vector<std::int16_t> samples = {1, 2, 3};
        std::string error;
        EXPECT_FALSE(DecodeVorbisInSegments(*file, 4, OnThreads, samples, error));
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(samples.empty());
    }
}

TEST(VorbisSegments, ClipDecodedInSegmentsHoldsTheSamplesOfAPlainDecode) {
    const std::vector<std::uint8_t> file = Read(std::string(DRESSUP_TEST_FIXTURES) + "/data/noise_mono_8k_2s.ogg");
    // Two clips over the same bytes, because a clip decodes once: with a single clip the plain
    // call would return the buffer of the segmented one and compare it with itself.
    const AudioClip plain("plain", file), split("split", file);
    std::size_t jobs = 0;
    const std::vector<std::int16_t>& samples =
        split.DecodeInSegments(3, [&](std::size_t count, const std::function<void(std::size_t)>& job) {
            jobs = count;
            OnThreads(count, job);
        });
    EXPECT_EQ(3u, jobs);
    EXPECT_TRUE(split.IsDecoded());
    EXPECT_EQ(plain.Samples(), samples);
    // The addresses must match, so a plain call after the segmented decode reuses its buffer.
    EXPECT_EQ(&samples, &split.Samples()) << "decoded once";
}

}  // namespace
}  // namespace dressup
