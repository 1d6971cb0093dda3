#include "platform/data/Prefs.h"

#include <limits>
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

struct Store {
    bool loaded = false;
    bool dirty = false;  // changed since the last successful write
    // The last commit failed (and said why): the next one waits for a new change or an explicit
    // Save, instead of repeating the same error line every frame.
    bool commitFailed = false;
    std::string folder;
    std::map<std::string, std::variant<int, std::string>> values;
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

void KeepAside(const std::string& path, const std::string& reason, bool writable) {
    if (!writable) {
        Log::Error("Prefs: cannot read " + path + " (" + reason + "); started with empty preferences");
        return;
    }
    // Moved, not overwritten by the next save: the player's data may still be recoverable.
    const std::string aside = FreeName(path, ".corrupt");
    if (Files::Rename(path, aside))
        Log::Error("Prefs: cannot read " + path + " (" + reason + "); kept it as " + aside +
                   " and started with empty preferences");
    else
        Log::Error("Prefs: cannot read " + path + " (" + reason + "); started with empty preferences");
}

// Entries that are dropped are gone from the next save, so the file as it was is copied first.
std::string CopyAside(const std::string& path, const std::string& text, bool writable) {
    if (!writable) return {};
    const std::string aside = FreeName(path, ".skipped");
    return Files::WriteAllText(aside, text) ? aside : std::string();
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

    const std::string path = PathIn(folder);
    if (!Files::FileExists(path)) {
        if (Files::FolderExists(path)) Log::Error("Prefs: " + path + " is a folder, not a file; preferences cannot be saved");
        return;
    }
    const bool writable = DataFolder::Claim(folder);
    std::string error;
    const std::optional<std::string> text = Files::ReadAllText(path, error);
    if (!text) return KeepAside(path, error, writable);
    // A sorted map: a store of many flags loads in n log n, where an ordered object is quadratic.
    nlohmann::json doc;
    if (!ParseJson(*text, doc, error, kMaxKeys)) return KeepAside(path, "not JSON: " + error, writable);
    if (!doc.is_object()) return KeepAside(path, "expected an object, found " + JsonTypeName(doc), writable);
    const auto ints = doc.find("ints");
    const auto texts = doc.find("texts");
    if (ints != doc.end() && !ints->is_object()) return KeepAside(path, "\"ints\" is not an object", writable);
    if (texts != doc.end() && !texts->is_object()) return KeepAside(path, "\"texts\" is not an object", writable);

    std::string skipped;
    int skips = 0;
    auto skip = [&](const std::string& what) {
        if (++skips <= kNamedSkips) skipped += (skipped.empty() ? "" : ", ") + what;
    };
    if (ints != doc.end()) {
        for (auto it = ints->begin(); it != ints->end(); ++it) {
            const nlohmann::json& v = it.value();
            if (v.is_number_integer() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                v.get<std::int64_t>() <= std::numeric_limits<int>::max())
                s.values[it.key()] = static_cast<int>(v.get<std::int64_t>());
            else if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                s.values[it.key()] = static_cast<int>(v.get<std::uint64_t>());
            else
                skip("ints." + it.key());
        }
    }
    if (texts != doc.end()) {
        for (auto it = texts->begin(); it != texts->end(); ++it) {
            if (it.value().is_string()) s.values[it.key()] = it.value().get<std::string>();
            else skip("texts." + it.key());
        }
    }
    if (!skipped.empty()) {
        const std::string aside = CopyAside(path, *text, writable);
        if (skips > kNamedSkips) skipped += " and " + std::to_string(skips - kNamedSkips) + " more";
        Log::Error("Prefs: " + path + ": ignored entries of the wrong type: " + skipped +
                   (aside.empty() ? std::string() : "; the file as it was is kept as " + aside));
    }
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
