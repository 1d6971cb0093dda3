// A back end that is shut down or gone leaves nothing of itself in the engine.
#include <gtest/gtest.h>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/data/Resources.h"
#include "support/EngineFixture.h"

namespace dressup {
namespace {

class SdlLifetimeTest : public test::EngineTest {};

TEST_F(SdlLifetimeTest, FramesAfterTheBackEndIsGoneDrawNothing) {
    Resources::SetAssetsFolder(DRESSUP_ASSETS_DIR);
    int drawn = 0;
    {
        SdlBackend backend;
        BackendOptions options;
        options.offscreen = true;
        options.width = 32;
        options.height = 32;
        ASSERT_TRUE(backend.Init(options));
        backend.SetDrawListSource([&]() -> const DrawList* { ++drawn; return nullptr; });
        backend.Install();
        Run(1);
        EXPECT_EQ(1, drawn);
        backend.Shutdown();
        Run(1);
        EXPECT_EQ(1, drawn) << "a shut-down back end still draws";
        backend.Install();  // installed again, then destroyed without a Shutdown of its own
        Run(1);
        EXPECT_EQ(2, drawn);
    }
    Run(2);
    EXPECT_EQ(2, drawn);
}

}  // namespace
}  // namespace dressup
