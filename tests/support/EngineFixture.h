// A fresh engine, log and data folder for every test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace dressup::test {

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Steps `frames` frames of `dt` seconds.
    void Run(int frames = 1, float dt = 1.0f / 60.0f);
    // What the next test would start from (the fixture's own set-up included), in the middle of
    // a test: each case of a table gets a run of its own.
    void FreshEngine() {
        TearDown();
        SetUp();
    }
    Engine& engine() { return Engine::Get(); }
    // A temporary folder removed after the test.
    const std::filesystem::path& tempDir() const { return tempDir_; }

private:
    std::filesystem::path tempDir_;
};

// Records hook calls as "name:Hook" strings in one shared list, for order checks.
struct HookLog {
    static std::vector<std::string>& Lines();
    static void Clear() { Lines().clear(); }
};

class Recorder : public Component {
public:
    std::string tag;
    void OnCreate() override { Add("Create"); }
    void OnEnable() override { Add("Enable"); }
    void OnStart() override { Add("Start"); }
    void OnFrame() override { Add("Frame"); }
    void OnAfterFrame() override { Add("AfterFrame"); }
    void OnDisable() override { Add("Disable"); }
    void OnDestroy() override { Add("Destroy"); }
    void OnQuit() override { Add("Quit"); }
    template <class V> void Fields(V& v) { v("tag", tag); }

private:
    void Add(const char* hook) { HookLog::Lines().push_back((tag.empty() ? name() : tag) + ":" + hook); }
};

}  // namespace dressup::test
