#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

#include "game/UndoHistory.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;

namespace {

class UndoHistoryTest : public EngineTest {};

// Steps come back newest first; beyond the depth the oldest are forgotten; a step taken back
// pushes nothing of its own (its save is no new change).
TEST_F(UndoHistoryTest, StepsComeBackNewestFirstUpToTheDepthAndAnUndoPushesNoStep) {
    UndoHistory& undo = engine().CreateObject("History").AddComponent<UndoHistory>();
    Run();
    std::vector<int> takenBack;
    const int pushed = static_cast<int>(UndoHistory::kDepth) + 5;
    for (int i = 0; i < pushed; ++i)
        undo.Push("outfit", [&undo, &takenBack, i] {
            takenBack.push_back(i);
            undo.Push("outfit", [] {});
        });
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(undo.Undo());
    EXPECT_THAT(takenBack, ElementsAre(pushed - 1, pushed - 2, pushed - 3));
    while (undo.Undo()) {
    }
    EXPECT_EQ(takenBack.size(), UndoHistory::kDepth);
    EXPECT_EQ(takenBack.back(), pushed - static_cast<int>(UndoHistory::kDepth));
    EXPECT_TRUE(undo.Empty());
}

}  // namespace
