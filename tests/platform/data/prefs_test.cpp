#include <filesystem>

#include "DataTestSupport.h"
#include "platform/data/Json.h"
#include "platform/data/Prefs.h"

namespace dressup::test {
namespace {

namespace fs = std::filesystem;

class PrefsTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        store = Files::Combine(folder, "store");
        Prefs::Load(store);
    }
    std::string File() const { return Files::Combine(store, "prefs.json"); }
    std::string store;
};

TEST_F(PrefsTest, ValuesSurviveARestart) {
    Prefs::SetInt("money", 120);
    Prefs::SetInt("CurrentLevel", 3);
    Prefs::SetString("languageManual", "Russian");
    Prefs::SetString("greeting", "Привет, \"мир\"\n");
    Prefs::SetInt("negative", -5);

    Prefs::Reset();
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("money"), 120);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
    EXPECT_EQ(Prefs::GetInt("negative"), -5);
    EXPECT_EQ(Prefs::GetString("languageManual"), "Russian");
    EXPECT_EQ(Prefs::GetString("greeting"), "Привет, \"мир\"\n");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsTest, LoadsFromTheDataFolderByDefault) {
    Prefs::Reset();
    Prefs::SetInt("money", 7);
    EXPECT_EQ(Prefs::FilePath(), Files::Combine(DataFolder::Path(), "prefs.json"));
    EXPECT_TRUE(Files::FileExists(Files::Combine(DataFolder::Path(), "prefs.json")));
    Prefs::Reset();
    EXPECT_EQ(Prefs::GetInt("money"), 7);
}

TEST_F(PrefsTest, AbsentAndWrongTypeReadAsDefaults) {
    EXPECT_EQ(Prefs::GetInt("money"), 0);
    EXPECT_EQ(Prefs::GetInt("money", 9), 9);
    EXPECT_EQ(Prefs::GetString("languageManual"), "");
    EXPECT_FALSE(Prefs::HasKey("money"));

    Prefs::SetString("text", "abc");
    Prefs::SetInt("number", 4);
    EXPECT_EQ(Prefs::GetInt("text"), 0);
    EXPECT_EQ(Prefs::GetInt("text", 2), 2);
    EXPECT_EQ(Prefs::GetString("number"), "");
    EXPECT_EQ(Prefs::GetString("number", "d"), "d");
    EXPECT_TRUE(Prefs::HasKey("text"));
    EXPECT_TRUE(Prefs::HasKey("number"));

    // Setting the other type replaces the value, on disk too.
    Prefs::SetInt("text", 11);
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("text"), 11);
    EXPECT_EQ(Prefs::GetString("text"), "");
}

TEST_F(PrefsTest, DeleteOneAndAllArePersisted) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetString("c", "three");
    Prefs::DeleteKey("a");
    Prefs::DeleteKey("never-there");
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    EXPECT_TRUE(Files::FileExists(File()));
}

TEST_F(PrefsTest, FileIsPrettyJsonWithIntsAndTexts) {
    Prefs::SetInt("money", 5);
    Prefs::SetString("languageManual", "Spanish");
    const auto text = Files::ReadAllText(File());
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find('\n'), std::string::npos);
    ordered_json doc;
    std::string error;
    ASSERT_TRUE(ParseJson(*text, doc, error)) << error;
    EXPECT_EQ(doc["ints"]["money"], 5);
    EXPECT_EQ(doc["texts"]["languageManual"], "Spanish");
    EXPECT_FALSE(doc["ints"].contains("languageManual"));
    // Only the file itself is left in the folder.
    EXPECT_EQ(Files::ListFiles(store).value().size(), 1u);
}

TEST_F(PrefsTest, AFailedSaveLeavesThePreviousFileIntact) {
    Prefs::SetInt("money", 100);
    const std::string before = Files::ReadAllText(File()).value();

    fs::create_directory(File() + ".tmp");  // the temporary cannot be written
    Prefs::SetInt("money", 250);
    EXPECT_EQ(Files::ReadAllText(File()).value(), before);
    EXPECT_GE(Log::Count(LogLevel::Error, File()), 1);
    EXPECT_EQ(Prefs::GetInt("money"), 250);  // memory still has it
    EXPECT_FALSE(Prefs::Save());

    fs::remove(File() + ".tmp");
    EXPECT_TRUE(Prefs::Save());
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("money"), 250);
}

TEST_F(PrefsTest, CorruptedFileIsKeptAsideAndTheStoreStartsEmpty) {
    const char* bad[] = {
        "{\"ints\": {\"money\": 12",  // cut off mid-write by some other tool
        "",
        "[1, 2, 3]",
        "{\"ints\": 5}",
        "{\"texts\": [\"a\"]}",
        "\x89PNG\r\n\x1a\n garbage",
    };
    for (const char* content : bad) {
        SCOPED_TRACE(content);
        Log::ClearHistory();
        fs::remove(File() + ".corrupt");
        ASSERT_TRUE(Files::CreateFolder(store));
        ASSERT_TRUE(Files::WriteAllText(File(), content));

        Prefs::Load(store);
        EXPECT_FALSE(Prefs::HasKey("money"));
        EXPECT_EQ(Prefs::GetInt("money"), 0);
        EXPECT_EQ(Errors(), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, File()), 1);
        EXPECT_EQ(Files::ReadAllText(File() + ".corrupt").value_or("<missing>"), content);
        EXPECT_FALSE(Files::FileExists(File()));

        // The next save writes a clean file and leaves the kept copy alone.
        Prefs::SetInt("money", 3);
        Prefs::Load(store);
        EXPECT_EQ(Prefs::GetInt("money"), 3);
        EXPECT_EQ(Files::ReadAllText(File() + ".corrupt").value_or("<missing>"), content);
        EXPECT_EQ(Errors(), 1);
    }
}

TEST_F(PrefsTest, EntriesOfTheWrongTypeAreSkippedOthersKept) {
    ASSERT_TRUE(Files::CreateFolder(store));
    ASSERT_TRUE(Files::WriteAllText(
        File(), R"({"ints": {"money": "lots", "CurrentLevel": 4, "huge": 99999999999, "half": 1.5},
                    "texts": {"languageManual": 7, "name": "Anna"}})"));
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 4);
    EXPECT_EQ(Prefs::GetString("name"), "Anna");
    EXPECT_FALSE(Prefs::HasKey("money"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_FALSE(Prefs::HasKey("half"));
    EXPECT_FALSE(Prefs::HasKey("languageManual"));
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "ints.money"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "texts.languageManual"), 1);
    EXPECT_FALSE(Files::FileExists(File() + ".corrupt"));
}

TEST_F(PrefsTest, ExtremeIntegersRoundTrip) {
    Prefs::SetInt("min", std::numeric_limits<int>::min());
    Prefs::SetInt("max", std::numeric_limits<int>::max());
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace dressup::test
