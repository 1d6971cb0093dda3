// Paths and files: joining with "/", folders, whole-file reads and atomic whole-file writes.
//
// The game reaches the disk only through these and Resources. Reads of a missing file return
// nothing without a log line (asking is how callers test for presence); real I/O failures are
// logged as errors. Writes replace the target atomically: a crash mid-write leaves the old file.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace dressup {

namespace Files {

// Joins two path parts with exactly one "/" between them. An empty part yields the other one.
// A leading "/" on `b` does not discard `a`: names from data never escape the folder they are
// joined to by being absolute.
std::string Combine(std::string_view a, std::string_view b);
// The text before the last "/" ("" when there is none; "/" for a file in the root).
std::string FolderOf(std::string_view path);
// The text after the last "/".
std::string FileNameOf(std::string_view path);

// The largest data file (preferences, an outfit, a colouring) that is read: they hold a few
// hundred bytes, so a larger one is damage, set aside unread.
inline constexpr std::uint64_t kMaxDataFileBytes = 1 << 20;

bool FolderExists(const std::string& path);
// Creates the folder and any missing parents; true when it exists afterwards.
bool CreateFolder(const std::string& path);
// Full paths (Combine(folder, name)) of the files / folders directly in `folder`, sorted by
// name (byte order). Nothing when the folder does not exist or cannot be listed.
std::optional<std::vector<std::string>> ListFiles(const std::string& folder);
std::optional<std::vector<std::string>> ListFolders(const std::string& folder);

bool FileExists(const std::string& path);
// The size in bytes of a file; nothing when it is missing or not a file.
std::optional<std::uint64_t> FileSize(const std::string& path);
// The whole file; nothing when it is missing (silently) or unreadable (logged).
std::optional<std::string> ReadAllText(const std::string& path);
// Same, but an I/O failure is described in `error` instead of logged (for callers that write
// their own single line about the file).
std::optional<std::string> ReadAllText(const std::string& path, std::string& error);
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path);

// Replaces the file with `text`: writes a temporary file of its own in the same folder (a
// name no other writer, in this process or another, uses), flushes it to the disk, renames it
// over the target and flushes the folder. On failure logs an error, removes the temporary file
// and returns false; the previous target is untouched. The folder must exist. A file inside a
// data folder that another running copy of the game holds is not written (see DataFolder).
bool WriteAllText(const std::string& path, std::string_view text);
bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes);
// Called on the writing thread after every successful write above, with the target's path
// (the web build copies its in-memory files to the browser's storage there). None by default.
void SetWriteObserver(std::function<void(const std::string& path)> observer);

// Renames (replacing `to` if it is a file); false and an error line on failure. Rename, RemoveFile
// and CreateFolder change nothing inside a data folder another running copy holds.
bool Rename(const std::string& from, const std::string& to);
// Removes a file; true when it is gone afterwards (also when it never existed).
bool RemoveFile(const std::string& path);

}  // namespace Files

// The per-user writable data folder: $XDG_DATA_HOME/dressup, else $HOME/.local/share/dressup,
// unless overridden (--data-dir; tests use a fresh temporary folder). Created on first use.
class DataFolder {
public:
    // The folder, without a trailing "/".
    static const std::string& Path();
    // Uses `path` from now on (created on the next Path()).
    static void SetOverride(const std::string& path);
    // Back to the per-user default.
    static void ClearOverride();
    // The default for the given environment values (empty = unset); for tests.
    static std::string DefaultFor(std::string_view xdgDataHome, std::string_view home);

    // Takes this process's lock on `folder` (held until the override changes), so two running
    // copies of the game never save into one folder. True when this process holds it; the
    // first refusal for a folder is logged once, and from then on nothing is written inside
    // that folder: the second copy runs without saving.
    static bool Claim(const std::string& folder);
    // Claim(Path()): whether this run may save into the data folder.
    static bool CanSave();
};

}  // namespace dressup
