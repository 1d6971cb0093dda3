// Prefs: the preference store of integers and texts (reached level, coin balance, purchased
// flags, manual language).
//
// Kept in memory; reads are immediate. The changes of one frame are written together, in one
// atomic replacement of "prefs.json" in the data folder at the end of the frame (and at quit),
// so a purchase (coins taken, then the item's flag set) is never torn apart by a crash between
// the two. File form (pretty-printed, keys sorted):
//     { "ints": { "money": 120 }, "texts": { "languageManual": "Russian" } }
// A key holds one value: setting it as the other type replaces it. Reading a key as the wrong
// type gives the default, as for an absent key.
#pragma once

#include <string>

namespace dressup {

class Prefs {
public:
    // The integer under `key`; `defaultValue` when absent or a text.
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    // The text under `key`; `defaultValue` when absent or an integer.
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static void SetString(const std::string& key, const std::string& value);
    // True when the key holds a value of either type.
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes the file now; false (and an error line) when it could not be written, in which
    // case the previous file stays as it was and the changes stay pending for the next commit.
    static bool Save();
    // Writes the file when something changed since the last write (the end-of-frame and quit
    // hooks call this); true when nothing is left unwritten.
    static bool Commit();
    // True while changes wait for the end of the frame.
    static bool HasPendingChanges();
    // Adds the end-of-frame and quit commits to the current engine (once per engine; a change
    // also adds them, so a store used without the platform still commits).
    static void Install();

    // Integers stored under `key` must lie in min..max: a loaded value outside is ignored like
    // an entry of the wrong type (logged, the file kept aside). Applies to a store already
    // loaded too. The rules outlive Load; a fresh engine forgets them.
    static void RequireRange(const std::string& key, int min, int max);

    // The store belongs to the engine: a fresh one (Engine::Reset) commits the old store's
    // pending changes and loads from DataFolder::Path() on first use.
    //
    // Loads the store of `folder` (replacing what is in memory, after committing its pending
    // changes). A missing file is an empty store. An unreadable or corrupted one is an empty
    // store too, with one error line naming the file, which is kept aside under a name of its
    // own ("prefs.json.corrupt", then "prefs.json.corrupt-2", ...). When entries of the wrong
    // type, out of range or damaged in themselves (see ParseJsonSalvaging) are skipped, the
    // others are kept, and a copy of the file as it was is kept the same way
    // ("prefs.json.skipped"). A file larger than Files::kMaxDataFileBytes is set aside unread.
    // When the file cannot be set aside or copied, no save replaces it until one can.
    // While another running copy holds the folder, the store is read but never written.
    static void Load(const std::string& folder);
    // Full path of the file in use (loads the store first).
    static std::string FilePath();
};

}  // namespace dressup
