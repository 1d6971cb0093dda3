// The painter's threads report broken pictures through the log (run under ThreadSanitizer in CI:
// the tsan preset).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/FramePainter.h"
#include "platform/core/Log.h"
#include "platform/render/Texture.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

class PainterThreadsTest : public test::EngineTest {
protected:
    // Textures whose files are not PNGs: decoding each logs one error line.
    static std::vector<std::unique_ptr<Texture>> Broken(int count, const std::string& prefix) {
        std::vector<std::unique_ptr<Texture>> out;
        for (int i = 0; i < count; ++i)
            out.push_back(std::make_unique<Texture>(prefix + std::to_string(i) + ".png",
                                                    std::vector<unsigned char>(64, static_cast<unsigned char>(i)), 8, 8));
        return out;
    }
    static std::vector<const Texture*> Pointers(const std::vector<std::unique_ptr<Texture>>& v) {
        std::vector<const Texture*> out;
        for (const auto& t : v) out.push_back(t.get());
        return out;
    }
};

TEST_F(PainterThreadsTest, BrokenTexturesPreparedOnSeveralThreadsLogOneLineEach) {
    int sunk = 0;
    const int sink = Log::AddSink([&](const LogLine& l) { sunk += l.level == LogLevel::Error; });
    const auto now = Broken(16, "now_");
    const auto later = Broken(16, "later_");
    {
        sdl::FramePainter painter(4);
        ASSERT_EQ(4, painter.threads());
        painter.textures().PrepareInBackground(Pointers(later));
        painter.textures().Prepare(Pointers(now));
        for (const auto& t : now) EXPECT_TRUE(painter.textures().Get(*t).pixels.empty()) << t->source();
        for (const auto& t : later) EXPECT_TRUE(painter.textures().Get(*t).pixels.empty()) << t->source();
    }
    Log::RemoveSink(sink);
    EXPECT_EQ(16, Log::Count(LogLevel::Error, "now_"));
    EXPECT_EQ(16, Log::Count(LogLevel::Error, "later_"));
    EXPECT_EQ(32, sunk);
}

}  // namespace
}  // namespace dressup
