#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "character/JsonData.h"
#include "character/Looks.h"
#include "character/SavedParams.h"
#include "platform/data/Files.h"
#include "platform/data/Prefs.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

class LooksTest : public EngineTest {
protected:
    std::string Outfit() const { return tempDir().string() + "/Characters/Character1"; }
    static CharacterSavedParams Of(const std::vector<std::string>& names) {
        CharacterSavedParams p;
        for (const std::string& n : names) p.list_Clothes.push_back({n});
        return p;
    }
    static std::vector<std::string> Names(const std::string& path) {
        std::vector<std::string> out;
        for (const auto& c : JsonData::LoadFile<CharacterSavedParams>(path).list_Clothes) out.push_back(c.clothName);
        return out;
    }
};

// A save from before the wardrobe is look 1, and so is a stored choice out of range.
TEST_F(LooksTest, AnOlderSaveIsLookOneAndABadChoiceReadsAsOne) {
    JsonData::Save(Outfit(), Of({"Body_1"}));
    EXPECT_EQ(Looks::Chosen("Character1"), 1);
    Looks::Settle(Outfit(), "Character1");
    EXPECT_THAT(Names(Outfit()), ElementsAre("Body_1"));
    for (int bad : {0, 4, -2, 1000}) {
        Prefs::SetInt("look_Character1", bad);
        EXPECT_EQ(Looks::Chosen("Character1"), 1) << bad;
    }
}

// A run killed after the new choice was committed but before the outfit file was copied: the
// next read puts the chosen look in the outfit file, and the look left keeps its own.
TEST_F(LooksTest, ASwitchCutShortIsFinishedOnTheNextReadAndNoLookIsLost) {
    JsonData::Save(Outfit(), Of({"Body_1"}));
    JsonData::Save(Looks::LookPath(Outfit(), 2), Of({"Hair_1"}));
    const auto next = Looks::BeginSwitch(Outfit(), "Character1", Of({"Body_1"}), 2);
    ASSERT_TRUE(next);
    EXPECT_EQ(ToJsonText(*next), ToJsonText(Of({"Hair_1"})));
    // Killed here: the outfit file still holds look 1, the choice is look 2.
    ASSERT_THAT(Names(Outfit()), ElementsAre("Body_1"));
    Looks::Settle(Outfit(), "Character1");
    EXPECT_THAT(Names(Outfit()), ElementsAre("Hair_1"));
    EXPECT_THAT(Names(Looks::LookPath(Outfit(), 1)), ElementsAre("Body_1"));
    EXPECT_EQ(Prefs::GetInt("lookInFile_Character1"), 2);
    // Settled: what the child puts on look 2 afterwards is not copied over again.
    JsonData::Save(Outfit(), Of({"Hair_1", "Face_1"}));
    Looks::Settle(Outfit(), "Character1");
    EXPECT_THAT(Names(Outfit()), ElementsAre("Hair_1", "Face_1"));
    // A look never worn is empty.
    const auto never = Looks::BeginSwitch(Outfit(), "Character1", Of({"Hair_1", "Face_1"}), 3);
    ASSERT_TRUE(never);
    EXPECT_THAT(never->list_Clothes, IsEmpty());
    EXPECT_THAT(Names(Looks::LookPath(Outfit(), 2)), ElementsAre("Hair_1", "Face_1"));
}

// The choice cannot be stored (a folder stands where prefs.json goes): the switch does not happen,
// so the outfit file never holds a look the stored choice does not name.
TEST_F(LooksTest, ASwitchWhoseChoiceCannotBeStoredLeavesTheLookOn) {
    JsonData::Save(Outfit(), Of({"Body_1"}));
    JsonData::Save(Looks::LookPath(Outfit(), 2), Of({"Hair_1"}));
    std::filesystem::create_directories(tempDir() / "prefs.json" / "inside");
    EXPECT_FALSE(Looks::BeginSwitch(Outfit(), "Character1", Of({"Body_1"}), 2));
    EXPECT_EQ(Looks::Chosen("Character1"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "could not be stored, so look 1 stays on"), 1);
    EXPECT_THAT(Names(Outfit()), ElementsAre("Body_1"));
    EXPECT_THAT(Names(Looks::LookPath(Outfit(), 2)), ElementsAre("Hair_1"));
}

}  // namespace
