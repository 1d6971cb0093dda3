// A fresh data folder and log for each data-layer test; never the player's real folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "support/EngineFixture.h"

namespace dressup::test {

class DataTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        folder = tempDir().string();
        DataFolder::SetOverride(Files::Combine(folder, "data"));
    }
    int Errors() const { return Log::Count(LogLevel::Error, ""); }

    std::string folder;
};

}  // namespace dressup::test
