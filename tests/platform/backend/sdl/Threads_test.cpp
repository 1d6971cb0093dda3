// The painter's threads report broken pictures through the log (run under ThreadSanitizer in CI:
// the tsan preset).
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>
#if defined(__linux__)
#include <sched.h>
#endif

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

#if defined(__linux__)
// The default follows the CPUs the process may use (what `taskset` sets), not the machine's.
TEST(PainterThreadsDefault, FollowsTheAffinityMaskCappedAtEight) {
    cpu_set_t saved;
    ASSERT_EQ(0, sched_getaffinity(0, sizeof saved, &saved));
    const int allowed = CPU_COUNT(&saved);
    EXPECT_EQ(std::min(allowed, 8), sdl::SoftRaster::DefaultThreads());
    // Pinned to the first allowed CPUs, one and then three (where the machine has them).
    for (const int want : {1, 3}) {
        if (want > allowed) continue;
        cpu_set_t pinned;
        CPU_ZERO(&pinned);
        for (int cpu = 0, n = 0; cpu < CPU_SETSIZE && n < want; ++cpu)
            if (CPU_ISSET(cpu, &saved)) CPU_SET(cpu, &pinned), ++n;
        ASSERT_EQ(0, sched_setaffinity(0, sizeof pinned, &pinned));
        EXPECT_EQ(want, sdl::SoftRaster::DefaultThreads());
        sdl::FramePainter painter;
        EXPECT_EQ(want, painter.threads());
        ASSERT_EQ(0, sched_setaffinity(0, sizeof saved, &saved));
    }
}
#endif

}  // namespace
}  // namespace dressup
