#include "platform/data/Prefs.h"

#include <limits>
#include <optional>
#include <vector>
#include <map>
#include <variant>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Json.h"

namespace dressup {

namespace {

constexpr const char* kFileName = "prefs.json";
constexpr std::size_t kMaxKeys = 1000000;
constexpr int kNamedSkips = 20;  // entries named in the error line; the rest are counted

// What must be kept of the file on the disk before a save may replace it.
enum class Unkept { Nothing, DamagedFile, DroppedEntries };

struct Store {
    bool loaded = false;
    bool dirty = false;  // changed since the last successful write
    // The last commit failed (and said why): the next one waits for a new change or an explicit
    // Save, instead of repeating the same error line every frame.
    bool commitFailed = false;
    std::string folder;
    std::map<std::string, std::variant<int, std::string>> values;
    // The loaded file could not be set aside (moved, or copied for its dropped entries): a save
    // tries again first and replaces nothing until it has, so the player's file always survives.
    Unkept unkept = Unkept::Nothing;
    std::string unkeptText;  // the file as it was, for DroppedEntries
    std::map<std::string, std::pair<int, int>> ranges;  // RequireRange: key -> allowed min, max
    bool hooked = false;  // the commit hooks are in this engine
    // A fresh run (Engine::Reset) commits what the old one left pending, as its quit would have.
    ~Store();
};

Store& S() { return Engine::ModuleState<Store>(); }

Store& Loaded() {
    Store& s = S();
    if (!s.loaded) Prefs::Load(DataFolder::Path());
    return s;
}

std::string PathIn(const std::string& folder) { return Files::Combine(folder, kFileName); }

// "<path><suffix>", else "<path><suffix>-2", "-3", ...: the first name not taken, so an earlier
// copy is never overwritten.
std::string FreeName(const std::string& path, const std::string& suffix) {
    std::string name = path + suffix;
    for (int n = 2; Files::FileExists(name) || Files::FolderExists(name); ++n)
        name = path + suffix + "-" + std::to_string(n);
    return name;
}

// Moved, not overwritten by the next save: the player's data may still be recoverable. The
// new name, or "" when the file could not be moved.
std::string MoveAside(const std::string& path) {
    const std::string aside = FreeName(path, ".corrupt");
    return Files::Rename(path, aside) ? aside : std::string();
}

void KeepAside(Store& s, const std::string& path, const std::string& reason, bool writable) {
    if (!writable) {
        Log::Error("Prefs: cannot read " + path + " (" + reason + "); started with empty preferences");
        return;
    }
    const std::string aside = MoveAside(path);
    if (aside.empty()) s.unkept = Unkept::DamagedFile;
    Log::Error("Prefs: cannot read " + path + " (" + reason + "); " +
               (aside.empty() ? std::string("it could not be set aside, so no save replaces it until it can be, and ")
                              : "kept it as " + aside + " and ") +
               "started with empty preferences");
}

// Entries that are dropped are gone from the next save, so the file as it was is copied first.
std::string CopyAside(const std::string& path, const std::string& text) {
    const std::string aside = FreeName(path, ".skipped");
    return Files::WriteAllText(aside, text) ? aside : std::string();
}

// Before a save replaces the file: what could not be kept of it at load is kept now, or the
// save is refused.
bool KeepUnkept(Store& s, const std::string& path) {
    if (s.unkept == Unkept::Nothing) return true;
    if (!Files::FileExists(path)) {  // gone meanwhile: nothing left to keep
        s.unkept = Unkept::Nothing;
        s.unkeptText.clear();
        return true;
    }
    const std::string aside = s.unkept == Unkept::DamagedFile ? MoveAside(path) : CopyAside(path, s.unkeptText);
    if (aside.empty()) {
        Log::Error("Prefs: " + path + " was not replaced: the copy that keeps it as it was could not be written");
        return false;
    }
    Log::Info("Prefs: the file as it was is kept as " + aside);
    s.unkept = Unkept::Nothing;
    s.unkeptText.clear();
    return true;
}

void EnsureHooks(Store& s) {
    if (s.hooked) return;
    s.hooked = true;
    Engine& e = Engine::Get();
    e.AddFrameHook(FramePhase::SceneLoad, [] { Prefs::Commit(); });
    e.AddFrameHook(FramePhase::Quit, [] { Prefs::Commit(); });
}

bool SaveStore(Store& s) {
    // Sorted map: keys come out in a stable order and each insert is not a linear search.
    nlohmann::json doc = {{"ints", nlohmann::json::object()}, {"texts", nlohmann::json::object()}};
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
        else doc["texts"][key] = std::get<std::string>(value);
    }
    if (!Files::CreateFolder(s.folder)) return false;
    if (!DataFolder::Claim(s.folder)) {
        s.dirty = false;  // said once when the folder was refused; this run does not save
        return false;
    }
    if (!KeepUnkept(s, PathIn(s.folder))) return false;
    // Text that is not UTF-8 (Latin-1 from some caller) is written with replacement characters
    // rather than losing the whole file.
    if (!Files::WriteAllText(PathIn(s.folder),
                             doc.dump(4, ' ', false, nlohmann::json::error_handler_t::replace) + "\n"))
        return false;
    s.dirty = false;
    s.commitFailed = false;
    return true;
}

Store::~Store() {
    if (loaded && dirty && !commitFailed) SaveStore(*this);
}

void Changed(Store& s) {
    s.dirty = true;
    s.commitFailed = false;
    EnsureHooks(s);
}

}  // namespace

void Prefs::Load(const std::string& folder) {
    Store& s = S();
    if (s.loaded) Commit();
    s.values.clear();
    s.folder = folder;
    s.loaded = true;
    s.dirty = false;
    s.commitFailed = false;
    s.unkept = Unkept::Nothing;
    s.unkeptText.clear();

    const std::string path = PathIn(folder);
    if (!Files::FileExists(path)) {
        if (Files::FolderExists(path)) Log::Error("Prefs: " + path + " is a folder, not a file; preferences cannot be saved");
        return;
    }
    const bool writable = DataFolder::Claim(folder);
    // A few keys and flags: a file of megabytes is damage, and rewriting it on every change would
    // stall the frame.
    if (const auto size = Files::FileSize(path); size && *size > Files::kMaxDataFileBytes)
        return KeepAside(s, path, std::to_string(*size) + " bytes, more than a preferences file can be", writable);
    std::string error;
    const std::optional<std::string> text = Files::ReadAllText(path, error);
    if (!text) return KeepAside(s, path, error, writable);
    // A sorted map: a store of many flags loads in n log n, where an ordered object is quadratic.
    nlohmann::json doc;
    std::vector<JsonReadIssue> damaged;
    if (!ParseJsonSalvaging(*text, doc, error, damaged, kMaxKeys))
        return KeepAside(s, path, "not JSON: " + error, writable);
    if (!doc.is_object()) return KeepAside(s, path, "expected an object, found " + JsonTypeName(doc), writable);
    const auto ints = doc.find("ints");
    const auto texts = doc.find("texts");
    if (ints != doc.end() && !ints->is_object()) return KeepAside(s, path, "\"ints\" is not an object", writable);
    if (texts != doc.end() && !texts->is_object()) return KeepAside(s, path, "\"texts\" is not an object", writable);

    // Each kind of drop has its list in the one line.
    struct Drops {
        std::string names;
        int count = 0;
    };
    Drops wrongType, outOfRange, damagedValues;
    int named = 0, skips = 0;
    auto drop = [&](Drops& d, const std::string& what) {
        ++skips;
        ++d.count;
        if (++named <= kNamedSkips) d.names += (d.names.empty() ? "" : ", ") + what;
    };
    for (const JsonReadIssue& d : damaged) drop(damagedValues, d.path + " (" + d.message + ")");
    if (ints != doc.end()) {
        for (auto it = ints->begin(); it != ints->end(); ++it) {
            const nlohmann::json& v = it.value();
            // Unsigned first: an unsigned number also counts as an integer, and read as a signed
            // one 18446744073709551611 would become -5.
            std::optional<std::int64_t> n;
            if (v.is_number_unsigned()) {
                if (v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                    n = static_cast<std::int64_t>(v.get<std::uint64_t>());
            } else if (v.is_number_integer()) {
                n = v.get<std::int64_t>();
            } else {
                drop(wrongType, "ints." + it.key());
                continue;
            }
            std::int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
            if (const auto r = s.ranges.find(it.key()); r != s.ranges.end()) {
                lo = r->second.first;
                hi = r->second.second;
            }
            if (n && *n >= lo && *n <= hi) s.values[it.key()] = static_cast<int>(*n);
            else drop(outOfRange, "ints." + it.key() + " (" + JsonExcerpt(v) + ")");
        }
    }
    if (texts != doc.end()) {
        for (auto it = texts->begin(); it != texts->end(); ++it) {
            if (it.value().is_string()) s.values[it.key()] = it.value().get<std::string>();
            else drop(wrongType, "texts." + it.key());
        }
    }
    if (skips == 0) return;
    std::string list;
    auto add = [&](const Drops& d, const char* title) {
        if (d.count == 0 || d.names.empty()) return;
        list += (list.empty() ? "" : "; ") + std::string(title) + d.names;
    };
    add(wrongType, "ignored entries of the wrong type: ");
    add(outOfRange, "ignored entries out of range: ");
    add(damagedValues, "ignored damaged entries: ");
    if (skips > kNamedSkips) list += " and " + std::to_string(skips - kNamedSkips) + " more";
    std::string kept;
    if (writable) {
        const std::string aside = CopyAside(path, *text);
        if (aside.empty()) {
            s.unkept = Unkept::DroppedEntries;
            s.unkeptText = *text;
            kept = "; the file as it was could not be copied aside, so no save replaces it until it can be";
        } else {
            kept = "; the file as it was is kept as " + aside;
        }
    }
    Log::Error("Prefs: " + path + ": " + list + kept);
}

void Prefs::RequireRange(const std::string& key, int min, int max) {
    Store& s = S();
    s.ranges[key] = {min, max};
    // Already read without the rule: read again, so a stored value outside it is dropped and
    // kept aside like any other.
    if (!s.loaded) return;
    const auto it = s.values.find(key);
    if (it == s.values.end()) return;
    if (const int* v = std::get_if<int>(&it->second); v && (*v < min || *v > max)) Load(s.folder);
}

bool Prefs::Commit() {
    Store& s = S();
    if (!s.loaded || !s.dirty) return true;
    if (s.commitFailed) return false;
    if (Save()) return true;
    s.commitFailed = true;
    return false;
}

bool Prefs::HasPendingChanges() { return S().loaded && S().dirty; }

void Prefs::Install() { EnsureHooks(S()); }

std::string Prefs::FilePath() { return PathIn(Loaded().folder); }

bool Prefs::Save() { return SaveStore(Loaded()); }

int Prefs::GetInt(const std::string& key, int defaultValue) {
    const Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const int* i = std::get_if<int>(&it->second);
    return i ? *i : defaultValue;
}

void Prefs::SetInt(const std::string& key, int value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (const int* i = std::get_if<int>(&it->second); i && *i == value) return;
        it->second = value;
    } else {
        s.values.emplace(key, value);
    }
    Changed(s);
}

std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) {
    const Store& s = Loaded();
    const auto it = s.values.find(key);
    if (it == s.values.end()) return defaultValue;
    const std::string* t = std::get_if<std::string>(&it->second);
    return t ? *t : defaultValue;
}

void Prefs::SetString(const std::string& key, const std::string& value) {
    Store& s = Loaded();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (const std::string* t = std::get_if<std::string>(&it->second); t && *t == value) return;
        it->second = value;
    } else {
        s.values.emplace(key, value);
    }
    Changed(s);
}

bool Prefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    Store& s = Loaded();
    if (s.values.erase(key) > 0) Changed(s);
}

void Prefs::DeleteAll() {
    Store& s = Loaded();
    s.values.clear();
    Changed(s);
}

}  // namespace dressup
