#include <gtest/gtest.h>

#include <string>

#include "platform/backend/headless/PlayScript.h"
#include "platform/core/Log.h"
#include "support/EngineFixture.h"

namespace dressup::test {
namespace {

class PlayScriptTest : public EngineTest {};

// The log keeps its recent lines only; an expectation must hold for a line that scrolled out.
TEST_F(PlayScriptTest, ExpectLogFindsALineThatAFloodPushedOutOfTheHistory) {
    Log::Info("before the script: Level 1 started");
    PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("wait 1\nexpect-log \"Saved!\"\nexpect-log \"Level 1 started\"\n", error)) << error;
    ASSERT_TRUE(script.BeforeFrame());  // the wait frame
    Log::Info("Outfit Saved! to slot 2");
    for (int i = 0; i < 60000; ++i) Log::Info("flood line " + std::to_string(i));
    ASSERT_FALSE(Log::Contains("Saved!"));  // gone from the history
    Run();
    EXPECT_FALSE(script.BeforeFrame());
    EXPECT_EQ(script.result(), 0);
}

TEST_F(PlayScriptTest, ExpectLogFailsForATextNotLoggedBeforeIt) {
    PlayScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("wait 1\nexpect-log \"pointer down\"\nwait 1\n", error)) << error;
    ASSERT_TRUE(script.BeforeFrame());
    Run();
    testing::internal::CaptureStderr();
    ASSERT_TRUE(script.BeforeFrame());  // the expectation runs before the second wait
    EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2: expected a log line containing \"pointer down\""),
              std::string::npos);
    Log::Info("pointer down at 3, 4");  // too late
    Run();
    EXPECT_FALSE(script.BeforeFrame());
    EXPECT_EQ(script.result(), 1);
}

}  // namespace
}  // namespace dressup::test
