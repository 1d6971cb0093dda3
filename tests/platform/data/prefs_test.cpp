/*
 * Checks the preference store from first write to reload: values change in memory at once, reach
 * prefs.json together at the end of a frame, and come back after a restart. The other half covers
 * bad input. A file that cannot be used as a whole is moved aside as .corrupt, while one with some
 * unusable entries loads without them and leaves a .skipped copy of its original text. Many tests
 * write prefs.json by hand, call Prefs::Load, then compare the values, the files left in the
 * folder and the number of errors logged.
 */
#include <filesystem>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "DataTestSupport.h"
#include "platform/data/Json.h"
#include "platform/data/Prefs.h"

namespace dressup::test {
namespace {

namespace fs = std::filesystem;

// Points the store at a subfolder of the test's own folder. The base SetUp must run first because
// the path is built from the inherited folder. Tests that write prefs.json by hand create the
// store folder themselves before doing so.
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

    EXPECT_EQ(Errors(), 0) << "before the restart";
    // No frame has run and nothing was committed explicitly, so the reads below pass only if
    // pending changes are written on the way through the reset and the load.
    Engine::Reset();  // a restart
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("money"), 120);
    EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
    EXPECT_EQ(Prefs::GetInt("negative"), -5);
    EXPECT_EQ(Prefs::GetString("languageManual"), "Russian");
    EXPECT_EQ(Prefs::GetString("greeting"), "Привет, \"мир\"\n");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsTest, LoadsFromTheDataFolderByDefault) {
    Engine::Reset();  // a restart: the store the fixture loaded is forgotten
    // No Load comes before this write or before the read after the second reset: the store must
    // find its default folder by itself on first use.
    Prefs::SetInt("money", 7);
    Run();
    EXPECT_EQ(Prefs::FilePath(), Files::Combine(DataFolder::Path(), "prefs.json"));
    EXPECT_TRUE(Files::FileExists(Files::Combine(DataFolder::Path(), "prefs.json")));
    Engine::Reset();  // a restart
    EXPECT_EQ(Prefs::GetInt("money"), 7);
}

TEST_F(PrefsTest, AbsentAndWrongTypeReadAsDefaults) {
    EXPECT_EQ(Prefs::GetInt("money"), 0);
    EXPECT_EQ(Prefs::GetInt("money", 9), 9);
    EXPECT_EQ(Prefs::GetString("languageManual"), "");
    EXPECT_FALSE(Prefs::HasKey("money"));

    Prefs::SetString("text", "abc");
    Prefs::SetInt("number", 4);
    // A value of the other type reads as the caller's default, with no conversion, although HasKey
    // still reports the key as present.
    EXPECT_EQ(Prefs::GetInt("text"), 0);
    EXPECT_EQ(Prefs::GetInt("text", 2), 2);
    EXPECT_EQ(Prefs::GetString("number"), "");
    EXPECT_EQ(Prefs::GetString("number", "d"), "d");
    EXPECT_TRUE(Prefs::HasKey("text"));
    EXPECT_TRUE(Prefs::HasKey("number"));

    // Setting the other type replaces the value, on disk too.
    Prefs::SetInt("text", 11);
    // Loading again straight after a change also checks that the pending value reaches the disk
    // before the file is read. If it did not, the old text would come back and GetInt would return
    // 0.
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("text"), 11);
    EXPECT_EQ(Prefs::GetString("text"), "");
}

TEST_F(PrefsTest, DeleteOneAndAllArePersisted) {
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::SetString("c", "three");
    Prefs::DeleteKey("a");
    // Deleting a key that was never set must be harmless and leave the other entries in place.
    Prefs::DeleteKey("never-there");
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("b"), 2);

    Prefs::DeleteAll();
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("b"));
    EXPECT_FALSE(Prefs::HasKey("c"));
    // Clearing the store leaves a prefs.json without the entries; the file itself is not removed.
    EXPECT_TRUE(Files::FileExists(File()));
}

TEST_F(PrefsTest, FileIsPrettyJsonWithIntsAndTexts) {
    Prefs::SetInt("money", 5);
    Prefs::SetString("languageManual", "Spanish");
    ASSERT_TRUE(Prefs::Commit());
    const auto text = Files::ReadAllText(File());
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(text->find('\n'), std::string::npos);
    ordered_json doc;
    std::string error;
    ASSERT_TRUE(ParseJson(*text, doc, error)) << error;
    // Integers and texts live in two separate objects, ints and texts, so the type of an entry is
    // given by the section it stands in.
    EXPECT_EQ(doc["ints"]["money"], 5);
    EXPECT_EQ(doc["texts"]["languageManual"], "Spanish");
    EXPECT_FALSE(doc["ints"].contains("languageManual"));
    // Only the file itself is left in the folder.
    EXPECT_EQ(Files::ListFiles(store).value().size(), 1u);
}

// A purchase takes the coins and sets the item's flag in one frame: a crash in between must not
// keep one without the other, so the frame's changes land in one write at its end.
TEST_F(PrefsTest, TheChangesOfOneFrameAreWrittenTogetherAtItsEnd) {
    Prefs::SetInt("money", 500);
    // Writes the starting amount before the observer is installed, so that only the purchase below
    // is counted.
    Run();
    std::vector<std::string> writes;
    // The observer gets the path and reads the file back, so each element of writes is the whole
    // file as it stood after that write. That lets the test check that both changes arrived in the
    // same one.
    Files::SetWriteObserver([&](const std::string& p) { writes.push_back(*Files::ReadAllText(p)); });

    Prefs::SetInt("money", 380);
    EXPECT_EQ(Prefs::GetInt("money"), 380);  // reads are immediate
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_TRUE(writes.empty());
    Prefs::SetInt("item_Dress_3", 1);
    Run();
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_NE(writes[0].find("\"money\": 380"), std::string::npos);
    EXPECT_NE(writes[0].find("\"item_Dress_3\": 1"), std::string::npos);
    EXPECT_FALSE(Prefs::HasPendingChanges());

    Run(3);  // nothing changed: nothing written
    EXPECT_EQ(writes.size(), 1u);

    Prefs::SetInt("money", 1);
    Prefs::DeleteKey("item_Dress_3");
    // Quit comes with no frame run after the last two changes, so it has to write them itself.
    // They too must land in a single write, the second overall.
    engine().Quit();  // the last frame's changes are not lost at quit
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[1].find("item_Dress_3"), std::string::npos);
    // The observer refers to the local vector, so it has to be removed before writes goes out of
    // scope.
    Files::SetWriteObserver(nullptr);
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsTest, AFailedCommitKeepsTheChangesAndSaysSoOnce) {
    Prefs::SetInt("money", 100);
    ASSERT_TRUE(Prefs::Commit());
    // prefs.json cannot be replaced: a folder is in its place.
    fs::remove(File());
    // The inner folder gives the obstacle contents, and the check further down that it still
    // exists shows that a failed commit does not clear away what stands in its path.
    ASSERT_TRUE(Files::CreateFolder(Files::Combine(File(), "inside")));
    Prefs::SetInt("money", 250);
    // Five frames pass with the change still pending, yet only one error may be logged: a failed
    // commit waits instead of trying again on every frame.
    Run(5);
    EXPECT_EQ(Log::Count(LogLevel::Error, File()), 1);
    EXPECT_EQ(Prefs::GetInt("money"), 250);  // memory still has it
    EXPECT_TRUE(Prefs::HasPendingChanges());
    EXPECT_TRUE(Files::FolderExists(Files::Combine(File(), "inside")));

    fs::remove_all(File());
    Run();  // no new change: the failed commit is not repeated every frame
    EXPECT_FALSE(Files::FileExists(File()));
    // An explicit Save does retry the pending change, and now that the obstacle is gone it
    // succeeds. The reload then proves that 250 reached the disk and did not merely stay in
    // memory.
    EXPECT_TRUE(Prefs::Save());
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("money"), 250);
}

TEST_F(PrefsTest, AFolderInPlaceOfTheFileIsReportedOnLoad) {
    ASSERT_TRUE(Files::CreateFolder(File()));
    Prefs::Load(store);
    // A folder at the file's path counts as an error to report, not as a missing file, and the
    // store is then empty.
    EXPECT_EQ(Log::Count(LogLevel::Error, File() + " is a folder"), 1);
    EXPECT_FALSE(Prefs::HasKey("money"));
}

TEST_F(PrefsTest, EveryCorruptedCopyIsKeptUnderItsOwnName) {
    ASSERT_TRUE(Files::CreateFolder(store));
    // Three different ways to be unusable: cut off, empty, and valid JSON that is not an object.
    // The contents differ so that the checks can tell which load produced which copy.
    const char* versions[] = {"{\"ints\": {\"money\": 12", "", "[\"third\"]"};
    for (const char* content : versions) {
        ASSERT_TRUE(Files::WriteAllText(File(), content));
        Prefs::Load(store);
    }
    // The first copy takes the plain .corrupt name and later ones count up from -2, so an earlier
    // copy is not overwritten by a newer one.
    EXPECT_EQ(Files::ReadAllText(File() + ".corrupt").value_or("<missing>"), versions[0]);
    EXPECT_EQ(Files::ReadAllText(File() + ".corrupt-2").value_or("<missing>"), versions[1]);
    EXPECT_EQ(Files::ReadAllText(File() + ".corrupt-3").value_or("<missing>"), versions[2]);
    EXPECT_EQ(Log::Count(LogLevel::Error, "kept it as " + File() + ".corrupt-3"), 1);
}

TEST_F(PrefsTest, SkippedEntriesLeaveACopyOfTheFileAsItWas) {
    ASSERT_TRUE(Files::CreateFolder(store));
    const std::string original = R"({"ints": {"money": "500", "level": 3.0, "coins": 7}})";
    ASSERT_TRUE(Files::WriteAllText(File(), original));
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("coins"), 7);
    EXPECT_EQ(Files::ReadAllText(File() + ".skipped").value_or("<missing>"), original);
    EXPECT_EQ(Log::Count(LogLevel::Error, "kept as " + File() + ".skipped"), 1);
    // The save caused by this change writes the file without the skipped entries. The next load
    // thus has nothing to skip, and the first .skipped copy must still hold the original text.
    Prefs::SetInt("coins", 8);
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("money"));
    EXPECT_EQ(Files::ReadAllText(File() + ".skipped").value_or("<missing>"), original);

    // A later skip keeps its own copy.
    ASSERT_TRUE(Files::WriteAllText(File(), R"({"texts": {"name": 1}})"));
    Prefs::Load(store);
    EXPECT_EQ(Files::ReadAllText(File() + ".skipped-2").value_or("<missing>"), R"({"texts": {"name": 1}})");
}

TEST_F(PrefsTest, ASecondCopyReadsThePreferencesButNeverWritesThem) {
    ASSERT_TRUE(Files::CreateFolder(store));
    ASSERT_TRUE(Files::WriteAllText(File(), R"({"ints": {"money": 40}})"));
    // A flock lock belongs to the open file description, so a second open of the folder conflicts
    // with the store's own lock even inside one process. This stands in for another running copy
    // of the game. The lock is on the folder, not on prefs.json.
    const int other = ::open(store.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(other, 0);
    // LOCK_NB makes a conflict fail at once instead of hanging the test. Success here also
    // requires that the load done in SetUp left no lock on this folder.
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);

    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("money"), 40);
    Prefs::SetInt("money", 0);
    Run(3);
    EXPECT_FALSE(Prefs::Save());
    // Comparing the exact text shows that the file was not even rewritten with equal values; a
    // save would have laid it out over several lines.
    EXPECT_EQ(Files::ReadAllText(File()).value_or("?"), R"({"ints": {"money": 40}})");
    // The load, three frames with a pending change and a refused Save together produce one error,
    // not one for each attempt.
    EXPECT_EQ(Errors(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "Another copy of the game"), 1);
    ::close(other);
}

TEST_F(PrefsTest, ASecondCopyLeavesACorruptedFileWhereItIs) {
    ASSERT_TRUE(Files::CreateFolder(store));
    ASSERT_TRUE(Files::WriteAllText(File(), "{broken"));
    const int other = ::open(store.c_str(), O_RDONLY | O_DIRECTORY);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    Prefs::Load(store);
    // Moving the file aside would also be a write to a folder that another copy holds, so a store
    // without the lock leaves even a broken file under its own name.
    EXPECT_EQ(Files::ReadAllText(File()).value_or("?"), "{broken");
    EXPECT_FALSE(Files::FileExists(File() + ".corrupt"));
    ::close(other);
}

TEST_F(PrefsTest, CorruptedFileIsKeptAsideAndTheStoreStartsEmpty) {
    // Besides broken text, the list has valid JSON of the wrong shape. A section that is not an
    // object, such as ints being 5, condemns the whole file, whereas a single entry of the wrong
    // type is only skipped.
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
        // Frees the plain .corrupt name again; otherwise the second round's copy would be numbered
        // and the checks below would read the one from the round before.
        fs::remove(File() + ".corrupt");
        ASSERT_TRUE(Files::CreateFolder(store));
        ASSERT_TRUE(Files::WriteAllText(File(), content));

        Prefs::Load(store);
        // From the second round on, memory still holds the 3 set at the end of the previous round,
        // so this also shows that a failed load clears the old values.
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
        // Still one error: the second load read the newly saved file without complaint.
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
    // 99999999999 is a whole number but does not fit an int, and 1.5 is not whole. Both are
    // dropped rather than cut down to fit.
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_FALSE(Prefs::HasKey("half"));
    EXPECT_FALSE(Prefs::HasKey("languageManual"));
    EXPECT_EQ(Errors(), 1);
    // One error in total, yet both names are found in the log, so the skipped entries of a load
    // are listed in a single message.
    EXPECT_EQ(Log::Count(LogLevel::Error, "ints.money"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Error, "texts.languageManual"), 1);
    EXPECT_FALSE(Files::FileExists(File() + ".corrupt"));
}

TEST_F(PrefsTest, TextThatIsNotUtf8IsSavedWithReplacementCharacters) {
    Prefs::SetInt("money", 9);
    // The literal is split because a hex escape takes in as many hex digits as follow, and the
    // letter e is one. The expected value further down is split for the same reason.
    Prefs::SetString("name", "Ren\xe9" "e");  // Latin-1
    Prefs::SetString("caf\xe9", "ok");
    EXPECT_EQ(Prefs::GetString("name"), "Ren\xe9" "e");  // memory keeps what was given
    Run();
    EXPECT_EQ(Errors(), 0) << "before the restart";
    Engine::Reset();  // a restart
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("money"), 9);
    EXPECT_EQ(Prefs::GetString("name"), "Ren\xef\xbf\xbd" "e");
    // Keys are repaired like values, so after a restart the entry is found only under the name
    // with the replacement character.
    EXPECT_EQ(Prefs::GetString("caf\xef\xbf\xbd"), "ok");
    EXPECT_EQ(Errors(), 0);
}

TEST_F(PrefsTest, AStoreOfManyKeysLoadsWholeAndSkipsAreSummed) {
    // With 40000 members, the ints object is four times past the 10000 that ParseJson allows, so
    // loading preferences must not be held to that limit.
    std::string text = R"({"ints": {)";
    // As many as fit the size a preferences file may have.
    for (int i = 0; i < 40000; ++i) text += (i ? ", \"flag" : "\"flag") + std::to_string(i) + "\": " + std::to_string(i);
    text += R"(}, "texts": {)";
    for (int i = 0; i < 30; ++i) text += (i ? ", \"t" : "\"t") + std::to_string(i) + "\": 0";
    text += "}}";
    ASSERT_TRUE(Files::CreateFolder(store));
    ASSERT_TRUE(Files::WriteAllText(File(), text));
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("flag0"), 0);
    EXPECT_EQ(Prefs::GetInt("flag39999"), 39999);
    EXPECT_EQ(Errors(), 1);
    // Of the 30 texts with a numeric value, 20 are named and the other 10 only counted, which
    // keeps the message bounded however many entries are skipped.
    EXPECT_EQ(Log::Count(LogLevel::Error, " and 10 more; the file as it was is kept as"), 1);
}

// A number outside what the key may hold is dropped like a wrong type, whatever its form: none
// wraps round to another value.
TEST_F(PrefsTest, ValuesOutOfRangeAreSkippedNeverWrapped) {
    Prefs::RequireRange("coins", 0, 1000);
    struct Case { const char* value; const char* said; };
    // Each number would turn into a plausible int if it were merely narrowed. 18446744073709551611
    // is 2^64 - 5 and would become -5, 9223372036854775808 is 2^63 and would become 0, and
    // 2147483648, one above the largest int, would become the smallest.
    const Case cases[] = {
        {"18446744073709551611", "ints.huge (18446744073709551611)"},
        {"18446744073709551615", "ints.huge (18446744073709551615)"},
        {"9223372036854775808", "ints.huge (9223372036854775808)"},
        {"2147483648", "ints.huge (2147483648)"},
        {"-2147483649", "ints.huge (-2147483649)"},
    };
    ASSERT_TRUE(Files::CreateFolder(store));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Log::ClearHistory();
        ASSERT_TRUE(Files::WriteAllText(File(), std::string(R"({"ints": {"level": 3, "huge": )") + c.value + "}}"));
        Prefs::Load(store);
        EXPECT_FALSE(Prefs::HasKey("huge"));
        EXPECT_EQ(Prefs::GetInt("level"), 3);
        EXPECT_EQ(Log::Count(LogLevel::Error, std::string("ignored entries out of range: ") + c.said), 1);
    }
    Log::ClearHistory();
    ASSERT_TRUE(Files::WriteAllText(File(), R"({"ints": {"coins": -5, "level": -5}})"));
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("coins"));
    EXPECT_EQ(Prefs::GetInt("level"), -5);  // no rule for it
    EXPECT_EQ(Log::Count(LogLevel::Error, "ints.coins (-5)"), 1);
    // The five rounds above and this last load each skipped something, so this is the sixth copy:
    // .skipped, then -2 to -5, then -6.
    EXPECT_TRUE(Files::FileExists(File() + ".skipped-6"));
}

TEST_F(PrefsTest, ARuleGivenAfterLoadingDropsAStoredValueOutsideIt) {
    ASSERT_TRUE(Files::CreateFolder(store));
    ASSERT_TRUE(Files::WriteAllText(File(), R"({"ints": {"purse": -7, "level": 2}})"));
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("purse"), -7);
    // The rule also applies to what is already in memory: -7 is dropped and reported immediately,
    // with no reload, and keys without a rule are left alone.
    Prefs::RequireRange("purse", 0, 100);
    EXPECT_FALSE(Prefs::HasKey("purse"));
    EXPECT_EQ(Prefs::GetInt("level"), 2);
    EXPECT_EQ(Log::Count(LogLevel::Error, "ints.purse (-7)"), 1);
}

// A value damaged in itself is dropped alone: the coins, the level and the language stay.
TEST_F(PrefsTest, ADamagedValueAmongGoodOnesLosesOnlyItself) {
    struct Case { const char* name; std::string value; const char* said; };
    // The raw NUL case passes its length, 5, because a string built from a plain literal would end
    // at the NUL. The last case nests 600 arrays, past the limit of 512, and its reported path is
    // cut short with dots.
    const Case cases[] = {
        {"not UTF-8", "\"Ren\xe9\"", "texts.bad (a text that is not valid UTF-8)"},
        {"raw NUL", std::string("\"a\0b\"", 5), "texts.bad (a text with a raw control character)"},
        {"lone surrogate", "\"\\udc00\"", "texts.bad (a text with a lone surrogate)"},
        {"bare NaN", "NaN", "texts.bad (NaN, which is not a JSON value)"},
        {"1e99999", "1e99999", "texts.bad (the number 1e99999, beyond what a number can hold)"},
        {"too deep", std::string(600, '[') + std::string(600, ']'), "texts.bad[0][0][0][0]... (values nested more than 512 deep)"},
    };
    ASSERT_TRUE(Files::CreateFolder(store));
    std::string first;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Log::ClearHistory();
        // The damaged value stands between good ones, so the check of languageManual proves that
        // reading resumes after it.
        const std::string text = R"({"ints": {"money": 57, "CurrentLevel": 3}, "texts": {"bad": )" + c.value +
                                 R"(, "languageManual": "English"}})";
        if (first.empty()) first = text;
        ASSERT_TRUE(Files::WriteAllText(File(), text));
        Prefs::Load(store);
        EXPECT_EQ(Prefs::GetInt("money"), 57);
        EXPECT_EQ(Prefs::GetInt("CurrentLevel"), 3);
        EXPECT_EQ(Prefs::GetString("languageManual"), "English");
        EXPECT_FALSE(Prefs::HasKey("bad"));
        EXPECT_EQ(Errors(), 1);
        EXPECT_EQ(Log::Count(LogLevel::Error, std::string("damaged entries: ") + c.said), 1);
        EXPECT_FALSE(Files::FileExists(File() + ".corrupt"));
        // The next save keeps the good values; the file as it was is kept beside it.
        Prefs::SetInt("money", 58);
        ASSERT_TRUE(Prefs::Save());
        Prefs::Load(store);
        EXPECT_EQ(Prefs::GetInt("money"), 58);
        EXPECT_EQ(Prefs::GetString("languageManual"), "English");
    }
    // Later rounds skip entries too, but their copies must not replace this one, which still holds
    // the text of the first round.
    EXPECT_EQ(Files::ReadAllText(File() + ".skipped").value_or("<missing>"), first);
}

TEST_F(PrefsTest, AFileLargerThanAnyStoreIsKeptAsideUnread) {
    ASSERT_TRUE(Files::CreateFolder(store));
    // The text is valid JSON and its padding alone reaches the size limit, so size is the only
    // reason to refuse it. The comparison of sizes at the end shows that the copy put aside is
    // complete.
    const std::string text = R"({"ints": {"money": 5}, "texts": {"pad": ")" +
                             std::string(Files::kMaxDataFileBytes, 'x') + "\"}}";
    ASSERT_TRUE(Files::WriteAllText(File(), text));
    Prefs::Load(store);
    EXPECT_FALSE(Prefs::HasKey("money"));
    EXPECT_EQ(Log::Count(LogLevel::Error, "more than a preferences file can be"), 1);
    EXPECT_EQ(Files::FileSize(File() + ".corrupt").value_or(0), text.size());
}

TEST_F(PrefsTest, ExtremeIntegersRoundTrip) {
    // The two ends of int must pass the same range check that drops the numbers one step beyond
    // them.
    Prefs::SetInt("min", std::numeric_limits<int>::min());
    Prefs::SetInt("max", std::numeric_limits<int>::max());
    Prefs::Load(store);
    EXPECT_EQ(Prefs::GetInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(Prefs::GetInt("max"), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace dressup::test
