// Natively a picture's QOI copy is loaded in its PNG's place: fresher copies win, stale ones give
// way to their PNG, a copy alone is enough, and a broken one costs one log line and no crash.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/Log.h"
#include "platform/data/ImageFile.h"
#include "platform/data/Resources.h"
#include "platform/render/RenderFixture.h"

namespace dressup::test {
namespace {

namespace fs = std::filesystem;

// A QOI file of RGBA chunks only: written by hand, so the decoder is not checking itself.
std::vector<std::uint8_t> PlainQoi(const std::vector<std::uint8_t>& rgba, std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint8_t> out = {'q', 'o', 'i', 'f'};
    // The header stores width and height with the high byte first: 4 becomes 0, 0, 0, 4.
    for (std::uint32_t v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
    // Four channels, then the colour space byte, which completes the 14-byte header.
    out.push_back(4);
    out.push_back(0);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        // The tag for a full RGBA chunk. Each pixel thus takes five bytes, and no chunk depends on
        // the pixel before it.
        out.push_back(0xFF);
        out.insert(out.end(), rgba.begin() + static_cast<long>(i), rgba.begin() + static_cast<long>(i) + 4);
    }
    // The format's fixed end marker of eight bytes.
    out.insert(out.end(), {0, 0, 0, 0, 0, 0, 0, 1});
    return out;
}

std::vector<std::uint8_t> Solid(std::uint8_t r, std::uint8_t g, std::uint8_t b, int pixels) {
    std::vector<std::uint8_t> px;
    for (int i = 0; i < pixels; ++i) px.insert(px.end(), {r, g, b, 255});
    return px;
}

class PictureCopies : public RenderTest {
protected:
    // The base runs first because the temporary folder comes from it. Resources is then pointed at
    // the new tree, so only files written by the test are found.
    void SetUp() override {
        RenderTest::SetUp();
        sprites_ = tempDir() / "assets" / "Resources" / "Sprites";
        fs::create_directories(sprites_);
        Resources::SetAssetsFolder((tempDir() / "assets").string());
    }
    fs::path Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        const fs::path p = sprites_ / name;
        // The stream is a temporary that closes at the end of this statement, so the bytes are on
        // disk before the caller loads the file or changes its time.
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                 static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    fs::path WritePng(const std::string& name, const std::vector<std::uint8_t>& rgba, int w, int h) {
        std::string error;
        const auto png = EncodePng(rgba.data(), w, h, error);
        EXPECT_TRUE(error.empty()) << error;
        return Write(name, png);
    }

    fs::path sprites_;
};

TEST_F(PictureCopies, TheCopyIsLoadedUnlessItsPngIsNewer) {
    const auto red = Solid(255, 0, 0, 8), blue = Solid(0, 0, 255, 8);
    // Written before its copy, so the copy is not the older of the two.
    WritePng("Fresh.png", red, 4, 2);
    Write("Fresh.qoi", PlainQoi(blue, 4, 2));
    const fs::path stale = Write("Stale.qoi", PlainQoi(blue, 4, 2));
    const fs::path edited = WritePng("Stale.png", red, 4, 2);
    // Set explicitly, because two files written back to back may get the same time.
    fs::last_write_time(stale, fs::last_write_time(edited) - std::chrono::seconds(10));
    Write("Alone.qoi", PlainQoi(blue, 4, 2));

    // Copies are blue and PNGs red, so the pixels alone show which file was decoded.
    const struct { const char* path; std::vector<std::uint8_t> pixels; const char* from; int errors; } cases[] = {
        {"Sprites/Fresh", blue, "Fresh.qoi", 0},
        {"Sprites/Stale", red, "Stale.png", 1},
        {"Sprites/Alone", blue, "Alone.qoi", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Log::ClearHistory();
        const Sprite* s = Resources::Load<Sprite>(c.path);
        ASSERT_NE(s, nullptr);
        EXPECT_NE(s->texture->source().find(c.from), std::string::npos) << s->texture->source();
        EXPECT_EQ(s->texture->Pixels(), c.pixels);
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), c.errors);
        EXPECT_EQ(Log::Count(LogLevel::Error, "Stale.qoi is older than Stale.png"), c.errors);
    }
    // A picture that has both files is listed once, by its path without extension.
    EXPECT_EQ(Resources::List<Sprite>("Sprites"),
              (std::vector<std::string>{"Sprites/Alone", "Sprites/Fresh", "Sprites/Stale"}));
}

// Halving 4x2 gives a 2x1 texture, but the world size still comes from the original width: 4 / 10
// = 0.4, not 0.2. Averaging a solid colour leaves it unchanged, so the pixels can be compared
// exactly.
TEST_F(PictureCopies, TheSideFileAppliesToTheCopy) {
    Write("Halved.qoi", PlainQoi(Solid(0, 255, 0, 8), 4, 2));
    std::ofstream(sprites_ / "Halved.sprite.json") << R"({"downscale": 2, "pixelsPerUnit": 10})";
    const Sprite* s = Resources::Load<Sprite>("Sprites/Halved");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->texture->width(), 2);
    EXPECT_EQ(s->texture->height(), 1);
    EXPECT_FLOAT_EQ(s->size().x, 0.4f);
    EXPECT_EQ(s->texture->Pixels(), Solid(0, 255, 0, 2));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

TEST_F(PictureCopies, ABrokenCopyGivesOneLineAndNothingDrawn) {
    auto cut = PlainQoi(Solid(1, 2, 3, 8), 4, 2);
    // The whole file is 14 + 8 * 5 + 8 = 62 bytes. Cutting 12 takes the end marker and the last
    // pixel's four values, leaving only its tag.
    cut.resize(cut.size() - 12);  // the header is whole: the sprite loads, its pixels do not
    Write("Cut.qoi", cut);
    // Here the header itself is nonsense, with a huge width and a height of 0, so loading fails
    // outright.
    Write("Garbage.qoi", {'q', 'o', 'i', 'f', 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 9, 9, 1, 2, 3, 4, 5, 6, 7, 8, 9});

    Log::ClearHistory();
    const Sprite* s = Resources::Load<Sprite>("Sprites/Cut");
    ASSERT_NE(s, nullptr);
    // Asking for the pixels is what runs into the missing data, so this comes before the error
    // counts.
    EXPECT_TRUE(s->texture->Pixels().empty());
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Cut.qoi: could not decode (not a readable QOI: the data ends"), 1);

    Log::ClearHistory();
    EXPECT_EQ(Resources::Load<Sprite>("Sprites/Garbage"), nullptr);
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Garbage.qoi: not a readable picture"), 1);
}

}  // namespace
}  // namespace dressup::test
