// Prefs: the preference store of integers and texts (reached level, coin balance, purchased
// flags, manual language).
//
// Kept in memory and written to "prefs.json" in the data folder after every change, replaced
// atomically, so a crash never loses the balance. File form (pretty-printed, keys sorted):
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
    // case the previous file stays as it was. Every change already saves; this is for quit.
    static bool Save();

    // Loads the store of `folder` (replacing what is in memory). A missing file is an empty
    // store. An unreadable or corrupted one is an empty store too, with one error line naming
    // the file, which is kept aside as "prefs.json.corrupt".
    static void Load(const std::string& folder);
    // Forgets the store; the next use loads it from DataFolder::Path() (after a folder change).
    static void Reset();
    // Full path of the file in use (loads the store first).
    static std::string FilePath();
};

}  // namespace dressup
