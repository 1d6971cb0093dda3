/*
 * Runs the file helpers and the data folder rules against a real temporary directory. FilesTest
 * works below folder, and the data folder is overridden to a path inside it. The process claims
 * the data folder when it first asks about it, and whoever locks the directory first may write
 * there. OtherCopy plays a second process by taking that same lock, so tests about a refused claim
 * must create it before they query DataFolder. Errors() counts the logged errors, which tells a
 * reported failure from a silent one.
 */
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "DataTestSupport.h"
#include "platform/data/Files.h"

namespace dressup::test {
namespace {

namespace fs = std::filesystem;

TEST(FilesCombine, JoinsWithExactlyOneSeparator) {
    struct Case { const char* a; const char* b; const char* joined; };
    // Slashes where the parts meet collapse into one, and an empty part adds none, so "data" + ""
    // gets no trailing slash. A leading slash on the second part is dropped, unlike with the path
    // operator of std::filesystem, where an absolute second part replaces the first.
    const Case cases[] = {
        {"data", "Characters", "data/Characters"},
        {"data/", "Characters", "data/Characters"},
        {"data", "/Characters", "data/Characters"},   // never escapes the first part
        {"/root/data", "Map/Hair/Dress_1.json", "/root/data/Map/Hair/Dress_1.json"},
        {"", "file.json", "file.json"},
        {"data", "", "data"},
    };
    for (const Case& c : cases) EXPECT_EQ(Files::Combine(c.a, c.b), c.joined) << c.a << " + " << c.b;
}

TEST(FilesCombine, FolderAndNameOfAPath) {
    EXPECT_EQ(Files::FolderOf("a/b/c.json"), "a/b");
    EXPECT_EQ(Files::FolderOf("c.json"), "");
    // The root keeps its slash; an empty answer would look like the bare name above.
    EXPECT_EQ(Files::FolderOf("/c.json"), "/");
    EXPECT_EQ(Files::FileNameOf("a/b/c.json"), "c.json");
    EXPECT_EQ(Files::FileNameOf("c.json"), "c.json");
}

class FilesTest : public DataTest {};

TEST_F(FilesTest, CreateFolderMakesMissingParents) {
    const std::string deep = Files::Combine(folder, "a/b/c");
    EXPECT_FALSE(Files::FolderExists(deep));
    EXPECT_TRUE(Files::CreateFolder(deep));
    EXPECT_TRUE(Files::FolderExists(deep));
    EXPECT_TRUE(Files::CreateFolder(deep));  // already there is fine
    // A file in the way is a failure, reported.
    ASSERT_TRUE(Files::WriteAllText(Files::Combine(folder, "plain"), "x"));
    EXPECT_FALSE(Files::CreateFolder(Files::Combine(folder, "plain/sub")));
    // One error in total: the attempt below a plain file. Asking for a missing folder and creating
    // an existing one logged nothing.
    EXPECT_EQ(Errors(), 1);
}

TEST_F(FilesTest, ListsFilesAndFoldersSeparatelySortedWithFullPaths) {
    for (const char* f : {"b.json", "a.json", "C.json", "a10.json"})
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(folder, f), "{}"));
    for (const char* d : {"zeta", "Alpha", "beta"}) ASSERT_TRUE(Files::CreateFolder(Files::Combine(folder, d)));

    const auto files = Files::ListFiles(folder);
    ASSERT_TRUE(files.has_value());
    // The order is by byte value: the capital C sorts before the small letters, and "a.json"
    // before "a10.json" because '.' comes before '1'.
    const std::vector<std::string> wantFiles = {folder + "/C.json", folder + "/a.json", folder + "/a10.json",
                                                folder + "/b.json"};
    EXPECT_EQ(*files, wantFiles);

    const auto folders = Files::ListFolders(folder);
    ASSERT_TRUE(folders.has_value());
    // The fixture's own data folder is not in the list, since it is created on first use and
    // nothing here has asked for it.
    const std::vector<std::string> wantFolders = {folder + "/Alpha", folder + "/beta", folder + "/zeta"};
    EXPECT_EQ(*folders, wantFolders);

    // No value means the path could not be listed, be it missing or a file. An existing folder
    // without entries gives an empty list, so callers can tell the two apart.
    EXPECT_FALSE(Files::ListFiles(Files::Combine(folder, "missing")).has_value());
    EXPECT_FALSE(Files::ListFolders(Files::Combine(folder, "a.json")).has_value());
    const auto empty = Files::ListFolders(Files::Combine(folder, "beta"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FilesTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = Files::Combine(folder, "save.json");
    // Longer than the second text, so writing over it in place without cutting it off would leave
    // a visible tail.
    ASSERT_TRUE(Files::WriteAllText(path, "a long first version of the file"));
    ASSERT_TRUE(Files::WriteAllText(path, "short"));
    EXPECT_EQ(Files::ReadAllText(path).value_or("?"), "short");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    const auto files = Files::ListFiles(folder);
    ASSERT_TRUE(files.has_value());
    // Counts whatever is in the folder, so a temporary under some other name would show up too.
    EXPECT_EQ(files->size(), 1u);
}

TEST_F(FilesTest, FailedWriteKeepsThePreviousFile) {
    const std::string path = Files::Combine(folder, "save.json");
    ASSERT_TRUE(Files::WriteAllText(path, "previous"));

    // The rename cannot happen: the target is a folder. The temporary must not stay behind.
    const std::string blocked = Files::Combine(folder, "blocked");
    // The inner folder is there to be looked for afterwards: a failed write must leave the
    // blocking folder's content alone.
    ASSERT_TRUE(Files::CreateFolder(Files::Combine(blocked, "inside")));
    EXPECT_FALSE(Files::WriteAllText(blocked, "next"));
    EXPECT_FALSE(fs::exists(blocked + ".tmp"));
    EXPECT_TRUE(Files::FolderExists(Files::Combine(blocked, "inside")));

    // A missing folder is a failure, not a crash.
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(folder, "nope/x.json"), "x"));
}

TEST_F(FilesTest, AnotherWritersTemporaryIsNeitherUsedNorInTheWay) {
    const std::string path = Files::Combine(folder, "prefs.json");
    // Takes the plain ".tmp" name in advance, so a writer that used this fixed name would
    // overwrite the text or move it onto the target.
    ASSERT_TRUE(Files::WriteAllText(path + ".tmp", "half of another copy's write"));
    fs::create_directory(path + ".tmp.d");
    ASSERT_TRUE(Files::WriteAllText(path, "mine"));
    EXPECT_EQ(Files::ReadAllText(path).value_or("?"), "mine");
    EXPECT_EQ(Files::ReadAllText(path + ".tmp").value_or("?"), "half of another copy's write");
    EXPECT_EQ(Errors(), 0);
}

// Two writers of one file (two copies of the game, or two threads) must never show a reader an
// empty or mixed file: each writes its own temporary.
TEST_F(FilesTest, ConcurrentWritersNeverExposeATornFile) {
    const std::string path = Files::Combine(folder, "prefs.json");
    // Different letters and lengths, so an empty, shortened or mixed read equals neither text.
    const std::string a(4000, 'a'), b(6000, 'b');
    // Gives the reader a complete file to find from its first pass.
    ASSERT_TRUE(Files::WriteAllText(path, a));
    std::atomic<bool> done{false};
    // Atomic because both writer threads raise failures while the reader raises torn.
    std::atomic<int> failures{0}, torn{0};
    auto writer = [&](const std::string& text) {
        for (int i = 0; i < 150; ++i)
            if (!Files::WriteAllText(path, text)) ++failures;
    };
    std::thread reader([&] {
        while (!done) {
            const auto text = Files::ReadAllText(path);
            // A read that returns nothing is passed over; only content that matches neither text
            // counts as torn.
            if (text && *text != a && *text != b) ++torn;
        }
    });
    std::thread w1(writer, a), w2(writer, b);
    w1.join();
    w2.join();
    // Set after both writers have finished, so the reader covers their whole run, and before its
    // join, which would otherwise wait forever.
    done = true;
    reader.join();
    EXPECT_EQ(failures.load(), 0);
    EXPECT_EQ(torn.load(), 0);
    EXPECT_EQ(Files::ListFiles(folder).value().size(), 1u);  // no temporary left behind
}

TEST_F(FilesTest, TheWriteObserverHearsEverySuccessfulWriteOnly) {
    std::vector<std::string> heard;
    Files::SetWriteObserver([&](const std::string& p) { heard.push_back(p); });
    const std::string path = Files::Combine(folder, "outfit.json");
    EXPECT_TRUE(Files::WriteAllText(path, "{}"));
    EXPECT_TRUE(Files::WriteAllBytes(path, std::vector<std::uint8_t>{1, 2}));
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(folder, "missing/x.json"), "{}"));
    // The observer holds a reference to heard, so it has to be removed before this test returns.
    // The write after it shows that nothing is heard any more.
    Files::SetWriteObserver(nullptr);
    EXPECT_TRUE(Files::WriteAllText(path, "{}"));
    // One entry for the text and one for the bytes; the failed write and the one after removal add
    // nothing.
    EXPECT_EQ(heard, (std::vector<std::string>{path, path}));
}

// A second running copy of the game: holds the folder's lock as another process would.
class OtherCopy {
public:
    // Opens the directory itself. An flock belongs to the open file description, so this separate
    // open conflicts with a lock held elsewhere in the same process, and no second process is
    // needed.
    explicit OtherCopy(const std::string& folder) : fd_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY)) {
        // LOCK_NB makes a taken lock fail at once instead of blocking the test. A folder that
        // cannot be opened leaves locked_ false as well.
        locked_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherCopy() {
        // Closing the descriptor gives up the lock, so the scope of the object decides how long
        // the folder is held.
        if (fd_ >= 0) ::close(fd_);
    }
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

TEST_F(FilesTest, ASecondCopyOnTheDataFolderSaysSoAndWritesNothingThere) {
    const std::string data = Files::Combine(folder, "shared");
    ASSERT_TRUE(Files::CreateFolder(data));
    // Must hold the lock before DataFolder is asked about this path; the other way round this
    // process would win the claim.
    OtherCopy other(data);
    ASSERT_TRUE(other.locked());
    DataFolder::SetOverride(data);
    // A refused claim does not redirect the path; it withholds permission to save.
    EXPECT_EQ(DataFolder::Path(), data);
    EXPECT_FALSE(DataFolder::CanSave());
    // Logged once, although both Path and CanSave were asked.
    EXPECT_EQ(Log::Count(LogLevel::Error, "Another copy of the game is using the data folder " + data), 1);

    // The write is refused by Files itself, so a caller that never asks CanSave is held back too.
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(data, "prefs.json"), "{}"));
    EXPECT_FALSE(Files::FileExists(Files::Combine(data, "prefs.json")));
    // Outside that folder writing goes on as usual.
    EXPECT_TRUE(Files::WriteAllText(Files::Combine(folder, "elsewhere.json"), "{}"));
}

TEST_F(FilesTest, ASecondCopyRenamesRemovesAndCreatesNothingInTheDataFolder) {
    const std::string data = Files::Combine(folder, "shared");
    const std::string damaged = Files::Combine(data, "Characters/Character1.json");
    ASSERT_TRUE(Files::CreateFolder(Files::FolderOf(damaged)));
    // Written while the path is still an ordinary folder; after the override below this write
    // would be refused.
    ASSERT_TRUE(Files::WriteAllText(damaged, "{broken"));
    OtherCopy other(data);
    ASSERT_TRUE(other.locked());
    DataFolder::SetOverride(data);
    // Besides checking the answer, this makes the claim happen, so the refusals below come from a
    // known state.
    EXPECT_FALSE(DataFolder::CanSave());
    EXPECT_FALSE(Files::Rename(damaged, damaged + ".corrupt"));
    EXPECT_FALSE(Files::RemoveFile(damaged));
    EXPECT_FALSE(Files::CreateFolder(Files::Combine(data, "Game_Character1/Body")));
    EXPECT_EQ(Files::ReadAllText(damaged).value_or("<missing>"), "{broken");
    // Not even the first missing parent may be created before the refusal.
    EXPECT_FALSE(Files::FolderExists(Files::Combine(data, "Game_Character1")));
    // One line each from Rename, RemoveFile and CreateFolder.
    EXPECT_EQ(Log::Count(LogLevel::Error, "another copy of the game is using " + data), 3);
}

// A path the system cannot examine (a loop of links, a name part too long) is a false answer and
// one line, never an exception.
TEST_F(FilesTest, PathsThatCannotBeExaminedAreRefusedWithOneLine) {
    const std::string loop = Files::Combine(folder, "loop");
    // The link points to itself, so resolving it never ends and the system reports an error. The
    // second path has a 300-character name, above the usual limit of 255 for one part.
    fs::create_symlink(loop, loop);
    const std::string paths[] = {Files::Combine(loop, "data"), Files::Combine(folder, std::string(300, 'x') + "/data")};
    for (const std::string& path : paths) {
        SCOPED_TRACE(path.substr(0, 80));
        // Without this, the count at the end of the round could include lines from the path
        // before.
        Log::ClearHistory();
        EXPECT_FALSE(Files::FolderExists(path));
        EXPECT_FALSE(Files::CreateFolder(path));
        EXPECT_FALSE(Files::WriteAllText(Files::Combine(path, "prefs.json"), "{}"));
        EXPECT_FALSE(Files::ReadAllText(Files::Combine(path, "prefs.json")));
        EXPECT_FALSE(Files::ListFiles(path));
        EXPECT_EQ(Log::Count(LogLevel::Error, "Cannot create folder " + path), 1);
    }
}

TEST_F(FilesTest, TheFirstCopyHoldsTheDataFolder) {
    // This question takes the lock, so it must come before OtherCopy tries.
    EXPECT_TRUE(DataFolder::CanSave());
    OtherCopy other(DataFolder::Path());
    EXPECT_FALSE(other.locked());
    EXPECT_TRUE(Files::WriteAllText(Files::Combine(DataFolder::Path(), "prefs.json"), "{}"));
    EXPECT_EQ(Errors(), 0);
}

// A run killed mid-save leaves its temporary; the next run that takes the folder clears those
// away, and nothing else: look-alike names, this run's own temporaries, anything while another
// copy holds the folder.
TEST_F(FilesTest, TakingTheDataFolderRemovesTemporariesKilledRunsLeft) {
    const std::string data = Files::Combine(folder, "kept");
    // A leftover is planted here as well, to show that the clean-up goes down into subfolders.
    const std::string nested = Files::Combine(data, "Game_Character1/Body");
    ASSERT_TRUE(fs::create_directories(nested));
    // Carries this process's id as its first number, which marks the file as belonging to the
    // current run.
    const std::string own = ".tmp-" + std::to_string(::getpid()) + "-1-77";
    struct Case { std::string path; bool stale; };
    // A stale name is a file name followed by ".tmp-" and three groups of digits joined by single
    // dashes. The rows that must stay each miss something: a group ("-4242-3"), a pure number
    // ("12x"), a single dash ("4242--3"), the name in front, or a foreign process id.
    const Case cases[] = {
        {Files::Combine(data, "prefs.json.tmp-4242-3-123456"), true},
        {Files::Combine(nested, "Body_2.json.tmp-1-1-0"), true},
        {Files::Combine(data, "prefs.json.tmp"), false},
        {Files::Combine(data, "prefs.json.tmp-4242-3"), false},
        {Files::Combine(data, "prefs.json.tmp-4242-3-12x"), false},
        {Files::Combine(data, "prefs.json.tmp-4242--3-1"), false},
        {Files::Combine(data, ".tmp-1-2-3"), false},
        {Files::Combine(data, "prefs.json" + own), false},
        {Files::Combine(data, "prefs.json"), false},
    };
    // Done before the folder is claimed, so the claim finds the leftovers already in place.
    for (const Case& c : cases) ASSERT_TRUE(Files::WriteAllText(c.path, "x")) << c.path;
    // The name fits the pattern but it is a folder, and folders are not removed.
    ASSERT_TRUE(fs::create_directory(Files::Combine(data, "Map.tmp-5-5-5")));

    {
        // The inner block ends this lock before the folder is claimed again below.
        OtherCopy other(data);
        ASSERT_TRUE(other.locked());
        // A refused claim must not clean up, because the temporaries may belong to the copy that
        // holds the folder.
        EXPECT_FALSE(DataFolder::Claim(data));
        for (const Case& c : cases) EXPECT_TRUE(fs::exists(c.path)) << c.path;
    }
    DataFolder::SetOverride(data);  // forgets the refusal: a run of its own from here
    EXPECT_TRUE(DataFolder::CanSave());
    for (const Case& c : cases) EXPECT_EQ(fs::exists(c.path), !c.stale) << c.path;
    EXPECT_TRUE(fs::is_directory(Files::Combine(data, "Map.tmp-5-5-5")));
    // The two are the rows marked stale, one at the top and one in the nested folder.
    EXPECT_EQ(Log::Count(LogLevel::Info, "Removed 2 unfinished save file(s) an earlier run left in " + data), 1);
}

TEST_F(FilesTest, ReadingAMissingFileIsSilent) {
    EXPECT_FALSE(Files::ReadAllText(Files::Combine(folder, "none.json")).has_value());
    EXPECT_FALSE(Files::ReadAllBytes(Files::Combine(folder, "none.bin")).has_value());
    EXPECT_FALSE(Files::FileExists(Files::Combine(folder, "none.json")));
    EXPECT_FALSE(Files::FileExists(folder));  // a folder is not a file
    // A missing file is an ordinary answer for these calls: no value, and nothing in the log.
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FilesTest, BytesRoundTripIncludingZeros) {
    std::vector<std::uint8_t> bytes;
    // Keeping the low 8 bits of i * 7 runs through all 256 byte values before repeating, since 7
    // is odd, so zeros turn up throughout the data.
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const std::string path = Files::Combine(folder, "blob.bin");
    ASSERT_TRUE(Files::WriteAllBytes(path, bytes));
    EXPECT_EQ(Files::ReadAllBytes(path).value_or(std::vector<std::uint8_t>{}), bytes);
    // An empty file must read back as an empty vector, not as no value, which stands for a missing
    // file.
    ASSERT_TRUE(Files::WriteAllBytes(path, {}));
    EXPECT_TRUE(Files::ReadAllBytes(path).value().empty());
}

// The system reads a name only up to a NUL byte: "save.json\0x" must not write, replace,
// move or remove save.json (a play script's "dump" takes any bytes as its file name).
TEST_F(FilesTest, ANameWithANulByteNeverReachesTheFileItsFirstPartNames) {
    // The explicit length 2 keeps the NUL and the x; built from the bare literal, the string would
    // end at the NUL and be empty.
    const auto withNul = [&](const char* name) { return Files::Combine(folder, name) + std::string("\0x", 2); };
    const std::string save = Files::Combine(folder, "save.json"), other = Files::Combine(folder, "other.json");
    // The change is stored as a function so that it runs inside the loop, after the files have
    // been set up for its round.
    struct Case { const char* what; std::function<bool()> change; bool result; int errors; };
    const Case cases[] = {
        {"write over a file", [&] { return Files::WriteAllText(withNul("save.json"), "lost"); }, false, 1},
        {"write a new file", [&] { return Files::WriteAllText(withNul("fresh.json"), "stray"); }, false, 1},
        {"write new bytes", [&] { return Files::WriteAllBytes(withNul("fresh.json"), {}); }, false, 1},
        {"rename from", [&] { return Files::Rename(withNul("save.json"), Files::Combine(folder, "moved.json")); }, false, 1},
        {"rename onto", [&] { return Files::Rename(other, withNul("save.json")); }, false, 1},
        {"create a folder", [&] { return Files::CreateFolder(withNul("fresh.json")); }, false, 1},
        // No file can have the name, so none is left: true, and save.json stays.
        {"remove", [&] { return Files::RemoveFile(withNul("save.json")); }, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier failed round may have left, so one failure does not spread. The
        // stray could be a file or a folder, depending on the case, and remove_all takes either.
        fs::remove_all(Files::Combine(folder, "fresh.json"));
        fs::remove_all(Files::Combine(folder, "moved.json"));
        ASSERT_TRUE(Files::WriteAllText(save, "kept"));
        ASSERT_TRUE(Files::WriteAllText(other, "other"));
        // Errors add up over the rounds, so each case is judged by the difference.
        const int before = Errors();
        EXPECT_EQ(c.change(), c.result);
        EXPECT_EQ(Errors() - before, c.errors);
        EXPECT_EQ(Files::ReadAllText(save).value_or("(gone)"), "kept");
        EXPECT_EQ(Files::ReadAllText(other).value_or("(gone)"), "other");
        EXPECT_FALSE(fs::exists(Files::Combine(folder, "fresh.json")));
        EXPECT_FALSE(fs::exists(Files::Combine(folder, "moved.json")));
    }
    // To every query the name is missing, though the file its first part names is there.
    EXPECT_FALSE(Files::FileExists(withNul("save.json")));
    EXPECT_FALSE(Files::FileSize(withNul("save.json")).has_value());
    EXPECT_FALSE(Files::ReadAllText(withNul("save.json")).has_value());
    EXPECT_FALSE(Files::ReadAllBytes(withNul("save.json")).has_value());
    // A real folder stands under the part before the NUL, so a query that stopped there would
    // wrongly succeed.
    ASSERT_TRUE(Files::CreateFolder(Files::Combine(folder, "sub")));
    EXPECT_FALSE(Files::FolderExists(withNul("sub")));
    EXPECT_FALSE(Files::ListFiles(withNul("sub")).has_value());
}

TEST(DataFolderDefault, FollowsTheXdgRules) {
    struct Case { const char* xdg; const char* home; const char* folder; };
    // An absolute first value wins; an empty or relative one falls back to .local/share under the
    // home folder. Trailing slashes do not double. Both values are passed in as arguments, so the
    // result does not depend on the environment of the test run.
    const Case cases[] = {
        {"/x/share", "/home/u", "/x/share/dressup"},
        {"/x/share/", "/home/u", "/x/share/dressup"},
        {"", "/home/u", "/home/u/.local/share/dressup"},
        {"relative/share", "/home/u", "/home/u/.local/share/dressup"},  // relative values are ignored
        {"", "/home/u/", "/home/u/.local/share/dressup"},
    };
    for (const Case& c : cases) EXPECT_EQ(DataFolder::DefaultFor(c.xdg, c.home), c.folder) << c.xdg << "|" << c.home;
}

TEST_F(FilesTest, OverriddenDataFolderIsCreatedOnFirstUse) {
    const std::string wanted = Files::Combine(folder, "custom/dir");
    // Setting the override creates nothing yet, as the next check shows. Path() then makes the
    // folder with its missing parent and returns it without the trailing slash.
    DataFolder::SetOverride(wanted + "/");
    EXPECT_FALSE(Files::FolderExists(wanted));
    EXPECT_EQ(DataFolder::Path(), wanted);
    EXPECT_TRUE(Files::FolderExists(wanted));
}

}  // namespace
}  // namespace dressup::test
