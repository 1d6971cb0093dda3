/*
 * Gives each test a reset engine, a cleared hook log and a temporary data folder of its own, then
 * steps frames on request and removes the folder at the end.
 */
#include "support/EngineFixture.h"

#include <random>

#include "platform/data/Files.h"

namespace dressup::test {

std::vector<std::string>& HookLog::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

void EngineTest::SetUp() {
    Engine::Reset();
    Log::SetEchoToStderr(false);
    HookLog::Clear();
    std::random_device rd;
    tempDir_ = std::filesystem::temp_directory_path() /
               ("dressup-test-" + std::to_string(rd()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(tempDir_);
    // Never the player's real folder.
    DataFolder::SetOverride(tempDir_.string());
}

void EngineTest::TearDown() {
    Engine::Reset();  // commits what the test left pending, into its own folder
    DataFolder::ClearOverride();
    // With an error code passed in, a folder that cannot be removed is ignored instead of throwing
    // out of TearDown.
    std::error_code ec;
    std::filesystem::remove_all(tempDir_, ec);
}

void EngineTest::Run(int frames, float dt) {
    for (int i = 0; i < frames; ++i) Engine::Get().Step(dt);
}

}  // namespace dressup::test
