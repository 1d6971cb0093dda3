#include <filesystem>

#include "DataTestSupport.h"
#include "platform/data/Files.h"

namespace dressup::test {
namespace {

namespace fs = std::filesystem;

TEST(FilesCombine, JoinsWithExactlyOneSeparator) {
    struct Case { const char* a; const char* b; const char* joined; };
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
    EXPECT_EQ(Errors(), 1);
}

TEST_F(FilesTest, ListsFilesAndFoldersSeparatelySortedWithFullPaths) {
    for (const char* f : {"b.json", "a.json", "C.json", "a10.json"})
        ASSERT_TRUE(Files::WriteAllText(Files::Combine(folder, f), "{}"));
    for (const char* d : {"zeta", "Alpha", "beta"}) ASSERT_TRUE(Files::CreateFolder(Files::Combine(folder, d)));

    const auto files = Files::ListFiles(folder);
    ASSERT_TRUE(files.has_value());
    const std::vector<std::string> wantFiles = {folder + "/C.json", folder + "/a.json", folder + "/a10.json",
                                                folder + "/b.json"};
    EXPECT_EQ(*files, wantFiles);

    const auto folders = Files::ListFolders(folder);
    ASSERT_TRUE(folders.has_value());
    const std::vector<std::string> wantFolders = {folder + "/Alpha", folder + "/beta", folder + "/zeta"};
    EXPECT_EQ(*folders, wantFolders);

    EXPECT_FALSE(Files::ListFiles(Files::Combine(folder, "missing")).has_value());
    EXPECT_FALSE(Files::ListFolders(Files::Combine(folder, "a.json")).has_value());
    const auto empty = Files::ListFolders(Files::Combine(folder, "beta"));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->empty());
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FilesTest, WriteReplacesTheWholeFileAndLeavesNoTemporary) {
    const std::string path = Files::Combine(folder, "save.json");
    ASSERT_TRUE(Files::WriteAllText(path, "a long first version of the file"));
    ASSERT_TRUE(Files::WriteAllText(path, "short"));
    EXPECT_EQ(Files::ReadAllText(path).value_or("?"), "short");
    EXPECT_FALSE(fs::exists(path + ".tmp"));
    const auto files = Files::ListFiles(folder);
    ASSERT_TRUE(files.has_value());
    EXPECT_EQ(files->size(), 1u);
}

TEST_F(FilesTest, FailedWriteKeepsThePreviousFile) {
    const std::string path = Files::Combine(folder, "save.json");
    ASSERT_TRUE(Files::WriteAllText(path, "previous"));

    // The temporary cannot be created: a folder sits where it would go.
    fs::create_directory(path + ".tmp");
    EXPECT_FALSE(Files::WriteAllText(path, "next"));
    EXPECT_EQ(Files::ReadAllText(path).value_or("?"), "previous");
    EXPECT_EQ(Log::Count(LogLevel::Error, path), 1);
    fs::remove(path + ".tmp");

    // The rename cannot happen: the target is a folder. The temporary must not stay behind.
    const std::string blocked = Files::Combine(folder, "blocked");
    ASSERT_TRUE(Files::CreateFolder(Files::Combine(blocked, "inside")));
    EXPECT_FALSE(Files::WriteAllText(blocked, "next"));
    EXPECT_FALSE(fs::exists(blocked + ".tmp"));
    EXPECT_TRUE(Files::FolderExists(Files::Combine(blocked, "inside")));

    // A missing folder is a failure, not a crash.
    EXPECT_FALSE(Files::WriteAllText(Files::Combine(folder, "nope/x.json"), "x"));
}

TEST_F(FilesTest, ReadingAMissingFileIsSilent) {
    EXPECT_FALSE(Files::ReadAllText(Files::Combine(folder, "none.json")).has_value());
    EXPECT_FALSE(Files::ReadAllBytes(Files::Combine(folder, "none.bin")).has_value());
    EXPECT_FALSE(Files::FileExists(Files::Combine(folder, "none.json")));
    EXPECT_FALSE(Files::FileExists(folder));  // a folder is not a file
    EXPECT_EQ(Errors(), 0);
}

TEST_F(FilesTest, BytesRoundTripIncludingZeros) {
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<std::uint8_t>(i * 7));
    const std::string path = Files::Combine(folder, "blob.bin");
    ASSERT_TRUE(Files::WriteAllBytes(path, bytes));
    EXPECT_EQ(Files::ReadAllBytes(path).value_or(std::vector<std::uint8_t>{}), bytes);
    ASSERT_TRUE(Files::WriteAllBytes(path, {}));
    EXPECT_TRUE(Files::ReadAllBytes(path).value().empty());
}

TEST(DataFolderDefault, FollowsTheXdgRules) {
    struct Case { const char* xdg; const char* home; const char* folder; };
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
    DataFolder::SetOverride(wanted + "/");
    EXPECT_FALSE(Files::FolderExists(wanted));
    EXPECT_EQ(DataFolder::Path(), wanted);
    EXPECT_TRUE(Files::FolderExists(wanted));
}

}  // namespace
}  // namespace dressup::test
