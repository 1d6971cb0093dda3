// The log takes lines from any thread.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

class LogThreadsTest : public test::EngineTest {};

TEST_F(LogThreadsTest, LinesFromManyThreadsAreAllKeptWholeAndSunkInOrder) {
    // The sizes are exact: 8 threads times 2000 lines gives 16000, which holds only if the history
    // starts empty and drops nothing.
    constexpr int kThreads = 8, kLines = 2000;
    std::vector<std::string> sunk;
    // The vector has no lock of its own, so these pushes are sound only while the log calls its
    // sink from one thread at a time.
    const int sink = Log::AddSink([&](const LogLine& l) { sunk.push_back(l.text); });
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                (i % 2 ? Log::Error : Log::Info)("thread " + std::to_string(t) + " line " + std::to_string(i), nullptr);
        });
    // The main thread reads while the others write.
    int seen = 0;
    for (int i = 0; i < 50; ++i) seen = std::max(seen, Log::Count(LogLevel::Error, "thread"));
    for (auto& th : threads) th.join();
    // The sink holds a reference to sunk, so it goes before the vector does.
    Log::RemoveSink(sink);

    const std::vector<LogLine> history = Log::History();
    ASSERT_EQ(static_cast<std::size_t>(kThreads * kLines), history.size());
    ASSERT_EQ(history.size(), sunk.size());
    for (std::size_t i = 0; i < history.size(); ++i) ASSERT_EQ(history[i].text, sunk[i]) << i;
    // Odd i logs an error: 1000 per thread, 8000 together.
    EXPECT_EQ(kThreads * kLines / 2, Log::Count(LogLevel::Error, "thread"));
    // What the reads saw depends on scheduling, so there is only an upper bound.
    EXPECT_LE(seen, kThreads * kLines / 2);
}

}  // namespace
}  // namespace dressup
