/*
 * Pins down how saved records go to disk as JSON and come back: the exact text, the file names,
 * and what a load gives when the file is absent, damaged, far too large or reached through a
 * refused path. The fixture builds paths in a temporary folder and can write and read raw bytes
 * without going through JsonData, so saving and loading can be checked apart from each other. Log
 * lines are part of what is tested. Errors are counted by the text they contain, so a test either
 * clears the history before each case or counts the total over all its cases.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "character/JsonData.h"
#include "character/SavedParams.h"
#include "platform/data/Files.h"
#include "support/EngineFixture.h"

using namespace dressup;
using namespace dressup::test;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
namespace fs = std::filesystem;

namespace {

class JsonDataTest : public EngineTest {
protected:
    std::string Root() const { return tempDir().string(); }
    // Returns the bytes as they are on disk, with no newline translation. A file that cannot be
    // opened also reads as an empty string, so a test that cares whether the file is there has to
    // ask fs::exists.
    static std::string Read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Puts text on disk without going through Save, which is how damaged files are made. Missing
    // parent folders are created and an existing file is replaced. The stream is a temporary, so
    // it is flushed and closed when the statement ends and a load on the next line sees the whole
    // text.
    static void Write(const std::string& path, const std::string& text) {
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    // Keeps the names in the order given, because the tests compare the order as well as the
    // content.
    static CharacterSavedParams Outfit(std::initializer_list<const char*> names) {
        CharacterSavedParams p;
        for (const char* n : names) p.list_Clothes.push_back({n});
        return p;
    }
    static std::vector<std::string> Names(const CharacterSavedParams& p) {
        std::vector<std::string> out;
        for (const auto& c : p.list_Clothes) out.push_back(c.clothName);
        return out;
    }
};

TEST_F(JsonDataTest, OutfitIsWrittenInItsExactShapeAndReadBack) {
    const std::string path = Root() + "/Characters/Character1";
    ASSERT_TRUE(JsonData::Save(path, Outfit({"Dress_1", "Hair (2)", "Shoes"})));
    // The whole text is compared, so indentation by four spaces, member order and the final
    // newline are all part of the format. A change to any of them fails here even if the file
    // would still load.
    EXPECT_EQ(Read(path + ".json"),
              "{\n"
              "    \"list_Clothes\": [\n"
              "        {\n"
              "            \"clothName\": \"Dress_1\"\n"
              "        },\n"
              "        {\n"
              "            \"clothName\": \"Hair (2)\"\n"
              "        },\n"
              "        {\n"
              "            \"clothName\": \"Shoes\"\n"
              "        }\n"
              "    ]\n"
              "}\n");
    // The path was given without an extension, but the log line names the file really written,
    // with .json added.
    EXPECT_TRUE(Log::Contains("<color=red>Saved! </color>" + path + ".json"));
    EXPECT_THAT(Names(JsonData::LoadFile<CharacterSavedParams>(path)), ElementsAre("Dress_1", "Hair (2)", "Shoes"));
}

TEST_F(JsonDataTest, EmptyOutfitIsAnEmptyArray) {
    const std::string path = Root() + "/Characters/Nobody";
    ASSERT_TRUE(JsonData::Save(path, CharacterSavedParams{}));
    EXPECT_EQ(Read(path + ".json"), "{\n    \"list_Clothes\": []\n}\n");
}

TEST_F(JsonDataTest, ColouringKeepsItsNameAndFourFloats) {
    const std::string path = Root() + "/Game_Character1/BodyDress/Dress_1";
    DrawableItemParams p;
    p.activeObjName = "ImgEditable";
    // 1 and 0 must come out as 1.0 and 0.0 in the text, so whole values still look like floats.
    // 0.5 is exact in binary, which keeps the expected text short.
    p.color = {1, 0.5f, 0, 1};
    ASSERT_TRUE(JsonData::Save(path, p));
    EXPECT_EQ(Read(path + ".json"),
              "{\n    \"activeObjName\": \"ImgEditable\",\n    \"color\": {\n        \"r\": 1.0,\n"
              "        \"g\": 0.5,\n        \"b\": 0.0,\n        \"a\": 1.0\n    }\n}\n");
    const auto back = JsonData::LoadFile<DrawableItemParams>(path);
    EXPECT_EQ(back.activeObjName, "ImgEditable");
    EXPECT_EQ(back.color, (Color{1, 0.5f, 0, 1}));

    p.color = {0.1f, 0.2f, 0.3f, 0.7f};  // not exact in binary: must read back to the same floats
    ASSERT_TRUE(JsonData::Save(path, p));
    EXPECT_EQ(JsonData::LoadFile<DrawableItemParams>(path).color, p.color);
}

TEST_F(JsonDataTest, ExtensionIsAddedOnlyWhenTheTextIsAbsent) {
    struct Case { std::string given, written; };
    const Case cases[] = {
        {"a/Plain", "a/Plain.json"},
        {"b/Ends.json", "b/Ends.json"},
        {"c/My.json.backup", "c/My.json.backup"},  // contained anywhere: left as it is
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(JsonData::Save(Root() + "/" + c.given, Outfit({"x"})));
        EXPECT_TRUE(fs::is_regular_file(Root() + "/" + c.written)) << c.given;
        // Guards against a doubled extension: b/Ends.json must not also produce b/Ends.json.json.
        EXPECT_FALSE(fs::exists(Root() + "/" + c.written + ".json")) << c.given;
    }
    // With or without the extension, one file.
    EXPECT_THAT(Names(JsonData::LoadFile<CharacterSavedParams>(Root() + "/b/Ends")), ElementsAre("x"));
    EXPECT_THAT(Names(JsonData::LoadFile<CharacterSavedParams>(Root() + "/b/Ends.json")), ElementsAre("x"));
    // The two-part forms join folder and name with a slash and then follow the same extension
    // rule, so "a" and "Plain" reach a/Plain.json.
    EXPECT_THAT(Names(JsonData::LoadFile<CharacterSavedParams>(Root() + "/a", "Plain")), ElementsAre("x"));
    ASSERT_TRUE(JsonData::Save(Root() + "/d", "Two", Outfit({"y"})));
    EXPECT_TRUE(fs::is_regular_file(Root() + "/d/Two.json"));
}

TEST_F(JsonDataTest, MissingFilesGiveDefaultRecordsAndOnlyTheTwoPartFormSaysSo) {
    const auto outfit = JsonData::LoadFile<CharacterSavedParams>(Root() + "/Characters/Never");
    EXPECT_TRUE(outfit.list_Clothes.empty());
    const auto colouring = JsonData::LoadFile<DrawableItemParams>(Root() + "/Map/Hair/Never");
    EXPECT_EQ(colouring.activeObjName, "");
    EXPECT_EQ(colouring.color, (Color{0, 0, 0, 0}));
    // The one-path form treats an absent file as normal and logs nothing at any level. This check
    // has to stand before the two-part load below, which does write a line.
    EXPECT_TRUE(Log::History().empty());

    JsonData::LoadFile<CharacterSavedParams>(Root() + "/Characters", "Never");
    EXPECT_TRUE(Log::Contains("Cannot load game data! " + Root() + "/Characters/Never.json"));
    // The empty text matches any line, so this counts every error. The message about the missing
    // file is therefore logged at a lower level than Error.
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

TEST_F(JsonDataTest, CorruptFilesAreLoggedKeptAsideAndGiveADefault) {
    struct Case { const char* name; std::string text; };
    // Four ways for the record as a whole to be unusable: text cut off in the middle, a list
    // member that is a string, a top level that is an array, and no text at all. No entry can be
    // rescued from any of them, so each gives an empty outfit.
    const Case cases[] = {
        {"NotJson", "{\"list_Clothes\": [ {\"clothName\": \"Dr"},
        {"WrongType", "{\"list_Clothes\": \"Dress_1\"}"},
        {"NotAnObject", "[1, 2]"},
        {"Empty", ""},
    };
    for (const Case& c : cases) {
        Log::ClearHistory();
        const std::string path = Root() + "/Characters/" + c.name + ".json";
        Write(path, c.text);
        const auto outfit = JsonData::LoadFile<CharacterSavedParams>(path);
        EXPECT_TRUE(outfit.list_Clothes.empty()) << c.name;
        EXPECT_EQ(Log::Count(LogLevel::Error, path), 1) << c.name;
        // The damaged file is moved and not copied: its old name is free afterwards, and the bytes
        // are found under the .corrupt name.
        EXPECT_FALSE(fs::exists(path)) << c.name;
        EXPECT_EQ(Read(path + ".corrupt"), c.text) << c.name;
        // The next save writes a fresh file and leaves the evidence alone.
        ASSERT_TRUE(JsonData::Save(path, Outfit({"New"})));
        EXPECT_EQ(Read(path + ".corrupt"), c.text) << c.name;
    }
}

// One bad entry costs that entry only: the names that read are kept, in their order, the file
// as it was is kept aside, and one line names what was dropped.
TEST_F(JsonDataTest, ADamagedEntryAmongGoodNamesLosesOnlyItself) {
    struct Case { const char* name; std::string bad; const char* said; };
    // Each bad entry is placed between Body_1 and Pants_1, so it has index 1 counted from zero,
    // which is the index the messages give. The cases cover wrong types, bad text, and values that
    // JSON itself does not allow or that go past a limit. For example, 600 nested brackets exceed
    // the allowed depth of 512, yet the reader must still find the end of that entry and go on to
    // Pants_1. RawNul passes its length of 21 because a string built from the literal alone would
    // stop at the NUL after 17 characters.
    const Case cases[] = {
        {"WrongType", "{\"clothName\": 7}", "list_Clothes[1].clothName: expected a string"},
        {"NotAnObjectElement", "\"Dress_1\"", "list_Clothes[1]: expected an object"},
        {"NotUtf8", "{\"clothName\": \"Hat\xff\"}", "list_Clothes[1].clothName: a text that is not valid UTF-8"},
        {"RawNul", std::string("{\"clothName\": \"Ha\0t\"}", 21), "a text with a raw control character"},
        {"LoneSurrogate", "{\"clothName\": \"\\udc00\"}", "a text with a lone surrogate"},
        {"NaN", "{\"clothName\": NaN}", "NaN, which is not a JSON value"},
        {"Overflow", "{\"clothName\": 1e99999}", "beyond what a number can hold"},
        {"TooDeep", "{\"clothName\": " + std::string(600, '[') + std::string(600, ']') + "}", "nested more than 512 deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearHistory();
        const std::string path = Root() + "/Characters/" + c.name + ".json";
        const std::string text = "{\"list_Clothes\": [{\"clothName\": \"Body_1\"}, " + c.bad +
                                 ", {\"clothName\": \"Pants_1\"}]}";
        Write(path, text);
        EXPECT_THAT(Names(JsonData::LoadFile<CharacterSavedParams>(path)), ElementsAre("Body_1", "Pants_1"));
        // Exactly one error line in total, so the next two checks must be matching that same line:
        // it tells both what was dropped and where the original was kept.
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, c.said), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, "kept it as " + path + ".corrupt as it was"), 1);
        EXPECT_EQ(Read(path + ".corrupt"), text);
        // The names that read are saved in its place: the next run has them without a line.
        Log::ClearHistory();
        // The load itself has rewritten the file with the two good names. Reading it again without
        // an error shows that the repair reached the disk and was not just made in memory.
        EXPECT_THAT(Names(JsonData::LoadFile<CharacterSavedParams>(path)), ElementsAre("Body_1", "Pants_1"));
        EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
    }
    // Nothing usable at all is an empty outfit.
    const std::string path = Root() + "/Characters/AllBad.json";
    // One entry has a member of the wrong type and the other is not an object, so both are
    // dropped. The list is then empty, and the original text is still kept aside.
    Write(path, "{\"list_Clothes\": [{\"clothName\": 5}, null]}");
    EXPECT_TRUE(JsonData::LoadFile<CharacterSavedParams>(path).list_Clothes.empty());
    EXPECT_EQ(Read(path + ".corrupt"), "{\"list_Clothes\": [{\"clothName\": 5}, null]}");
}

TEST_F(JsonDataTest, AColouringKeepsTheMembersThatRead) {
    const std::string path = Root() + "/Game_Character1/Body/Body_2.json";
    // NaN is not valid JSON, but it costs only the member r: the name before it and the three
    // channels after it are still read. What r itself ends up as is not checked here.
    Write(path, "{\"activeObjName\": \"ImgEditable\", \"color\": {\"r\": NaN, \"g\": 0.5, \"b\": 0.25, \"a\": 1}}");
    const auto colouring = JsonData::LoadFile<DrawableItemParams>(path);
    EXPECT_EQ(colouring.activeObjName, "ImgEditable");
    EXPECT_FLOAT_EQ(colouring.color.g, 0.5f);
    EXPECT_FLOAT_EQ(colouring.color.b, 0.25f);
    EXPECT_FLOAT_EQ(colouring.color.a, 1.0f);
    EXPECT_EQ(Log::Count(LogLevel::Error, "color.r: NaN"), 1);
    EXPECT_TRUE(fs::exists(path + ".corrupt"));
}

TEST_F(JsonDataTest, NamesInALogLineAreQuotedAndCutShort) {
    EXPECT_EQ(JsonData::QuoteNames({"Hat_9", "", "../x"}), "\"Hat_9\", \"\", \"../x\"");
    // Half a million characters must shrink to a line under 80 characters that still states the
    // full length, so a damaged or hostile name cannot flood the log.
    const std::string line = JsonData::QuoteNames({std::string(500000, 'x')});
    EXPECT_LT(line.size(), 80u);
    EXPECT_THAT(line, HasSubstr("(500000 characters)"));
    // Seven names go in and the line ends with "and 2 more", so five are written out before the
    // rest are summed up.
    EXPECT_THAT(JsonData::QuoteNames({"a", "b", "c", "d", "e", "f", "g"}), HasSubstr("and 2 more"));
}

// A second damaged file does not replace the first one kept; a file far larger than any record
// is kept aside unread.
TEST_F(JsonDataTest, EveryDamagedFileIsKeptUnderItsOwnNameAndHugeOnesAreNotRead) {
    const std::string path = Root() + "/Characters/Character1.json";
    // 2 << 20 is 2,097,152 spaces inside an otherwise valid, empty list. The text would parse, so
    // it is the size alone that gets this file put aside.
    const std::string huge = "{\"list_Clothes\": [" + std::string(2 << 20, ' ') + "]}";
    const std::string texts[] = {"{", "[]", huge};
    for (const std::string& t : texts) {
        Write(path, t);
        EXPECT_TRUE(JsonData::LoadFile<CharacterSavedParams>(path).list_Clothes.empty());
    }
    // Each load moves the file away, so the next Write starts a new one at the same path. The
    // first is kept as .corrupt, and later ones get -2 and -3 instead of replacing it.
    EXPECT_EQ(Read(path + ".corrupt"), "{");
    EXPECT_EQ(Read(path + ".corrupt-2"), "[]");
    EXPECT_EQ(Read(path + ".corrupt-3"), huge);
    EXPECT_EQ(Log::Count(LogLevel::Error, "more than a saved record can be"), 1);
}

TEST_F(JsonDataTest, AFailedWriteLeavesTheOldFileWhole) {
    const std::string path = Root() + "/Characters/Character1.json";
    ASSERT_TRUE(JsonData::Save(path, Outfit({"Old"})));
    const std::string before = Read(path);
    // A full disk: no file may grow past a few bytes while the new outfit is written.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Writing past the size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error instead, and Save has to handle it.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = saved;
    // Only the soft limit is lowered. The hard limit stays as it was, so the old value can be put
    // back without extra rights.
    tiny.rlim_cur = 16;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    Log::ClearHistory();
    // The result is stored and checked later because the limit holds for the whole process. It has
    // to be lifted, and the handler restored, before anything else needs to write a file.
    const bool saved_ok = JsonData::Save(path, Outfit({"New", "Newer"}));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(saved_ok);
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(Log::Contains("Saved!"));
    EXPECT_GE(Log::Count(LogLevel::Error, path), 1);
}

TEST_F(JsonDataTest, AbsentRecordWritesNothing) {
    const std::string path = Root() + "/Characters/Kept.json";
    ASSERT_TRUE(JsonData::Save(path, Outfit({"Old"})));
    const std::string before = Read(path);
    // The cast gives the null pointer a record type. A null record is refused before the disk is
    // touched: the old file keeps its bytes, and the second call below does not even create the
    // Fresh folder.
    EXPECT_FALSE(JsonData::Save(path, static_cast<const CharacterSavedParams*>(nullptr)));
    EXPECT_TRUE(Log::Contains("Trying to save null data!"));
    EXPECT_EQ(Read(path), before);
    EXPECT_FALSE(JsonData::Save(Root() + "/Fresh/New", static_cast<const CharacterSavedParams*>(nullptr)));
    EXPECT_FALSE(fs::exists(Root() + "/Fresh"));
}

TEST_F(JsonDataTest, PathsThatClimbOutOfTheirFolderAreRefused) {
    fs::create_directories(Root() + "/inner");
    EXPECT_FALSE(JsonData::Save(Root() + "/inner/../escaped", Outfit({"x"})));
    EXPECT_FALSE(fs::exists(Root() + "/escaped.json"));
    Write(Root() + "/outside.json", "{\"list_Clothes\": [{\"clothName\": \"x\"}]}");
    EXPECT_TRUE(JsonData::LoadFile<CharacterSavedParams>(Root() + "/inner/../outside").list_Clothes.empty());
    // One refusal comes from the save and one from the load. The outside file exists and is valid,
    // so the empty outfit above comes from the refusal and not from a missing file.
    EXPECT_EQ(Log::Count(LogLevel::Error, "refused"), 2);
    EXPECT_TRUE(fs::exists(Root() + "/outside.json"));  // not treated as corrupt

    struct Case { const char* name; bool safe; };
    // Separators of either kind, a colon, the names "." and "..", and the empty name are rejected.
    // Two dots inside a longer name, as in x..y, are harmless and pass.
    const Case names[] = {{"Character1", true}, {"Hair (2)", true}, {"..", false}, {".", false}, {"", false},
                          {"a/b", false}, {"a\\b", false}, {"C:", false}, {"c:evil", false}, {"x..y", true}};
    for (const Case& c : names) EXPECT_EQ(JsonData::IsSafeName(c.name, "item name"), c.safe) << c.name;
}

TEST_F(JsonDataTest, ADataFolderGivenWithDotDotIsUsedAndOnlyNamesBelowItAreChecked) {
    // As from a subfolder with --data-dir ../data.
    fs::create_directories(Root() + "/run");
    // The override itself contains "..", which must be accepted. The rule applies to what follows
    // the data folder, so data/Characters/../../escaped is refused because it would land beside
    // the folder.
    DataFolder::SetOverride(Root() + "/run/../data");
    const std::string data = DataFolder::Path();
    struct Case { std::string path; bool saved; std::string lands; };
    const Case cases[] = {
        {data + "/Characters/Character1", true, Root() + "/data/Characters/Character1.json"},
        {data + "/Game_Character1/Body/Body_1", true, Root() + "/data/Game_Character1/Body/Body_1.json"},
        {data + "/Characters/../../escaped", false, Root() + "/escaped.json"},
        {data + "/../beside", false, Root() + "/beside.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(JsonData::Save(c.path, Outfit({"Hair_2"})), c.saved);
        EXPECT_EQ(fs::exists(c.lands), c.saved);
        // Puts a readable file where the path leads, even for refused paths, so an empty result
        // can only come from the refusal. It must follow the exists check above, which it would
        // otherwise spoil.
        Write(c.lands, "{\"list_Clothes\": [{\"clothName\": \"Hair_3\"}]}");
        EXPECT_EQ(Names(JsonData::LoadFile<CharacterSavedParams>(c.path)),
                  c.saved ? std::vector<std::string>{"Hair_3"} : std::vector<std::string>{});
    }
    // Two of the four paths are refused, each once by Save and once by LoadFile, which makes four
    // lines.
    EXPECT_EQ(Log::Count(LogLevel::Error, "refused"), 4);
}

TEST_F(JsonDataTest, ListingFilesAndFolders) {
    Write(Root() + "/top/b.json", "{}");
    Write(Root() + "/top/a.json", "{}");
    Write(Root() + "/top/sub/deep.json", "{}");
    fs::create_directories(Root() + "/top/sub2");
    // b.json was written first but a.json is listed first, so the result is sorted by name. The
    // listing does not go into subfolders: deep.json is left out.
    EXPECT_THAT(*JsonData::GetAllFiles(Root() + "/top"), ElementsAre(Root() + "/top/a.json", Root() + "/top/b.json"));
    EXPECT_THAT(*JsonData::GetAllDirectories(Root() + "/top"), ElementsAre(Root() + "/top/sub", Root() + "/top/sub2"));
    EXPECT_TRUE(Log::Contains("<color=black>GetAllDirectories </color>" + Root() + "/top"));
    // A folder without subfolders gives an empty list, while a folder that does not exist gives no
    // list at all, along with an error. Callers have to test for the second case before using the
    // result.
    EXPECT_TRUE(JsonData::GetAllDirectories(Root() + "/top/sub")->empty());
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);

    EXPECT_FALSE(JsonData::GetAllFiles(Root() + "/none"));
    EXPECT_FALSE(JsonData::GetAllDirectories(Root() + "/none"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "NO SUCH FOLDER!"), 2);
}

TEST_F(JsonDataTest, MissingMembersKeepDefaultsAndOrderDoesNotMatter) {
    const std::string path = Root() + "/Map/Hair/Item.json";
    // The name is left out and the colour members are in reverse order. Members are matched by
    // name, and an absent one is not damage: it keeps its default and no error is logged.
    Write(path, "{ \"color\": {\"a\": 0.5, \"b\": 0.25, \"g\": 0, \"r\": 1} }");
    const auto p = JsonData::LoadFile<DrawableItemParams>(path);
    EXPECT_EQ(p.activeObjName, "");
    EXPECT_EQ(p.color, (Color{1, 0, 0.25f, 0.5f}));
    EXPECT_EQ(Log::Count(LogLevel::Error, ""), 0);
}

}  // namespace
