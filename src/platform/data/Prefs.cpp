#include "platform/data/Prefs.h"

#include <limits>
#include <map>
#include <variant>

#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/data/Json.h"

namespace dressup {

namespace {

constexpr const char* kFileName = "prefs.json";

struct Store {
    bool loaded = false;
    std::string folder;
    std::map<std::string, std::variant<int, std::string>> values;
};

Store& S() {
    static Store s;
    return s;
}

Store& Loaded() {
    Store& s = S();
    if (!s.loaded) Prefs::Load(DataFolder::Path());
    return s;
}

std::string PathIn(const std::string& folder) { return Files::Combine(folder, kFileName); }

void KeepAside(const std::string& path, const std::string& reason) {
    const std::string aside = path + ".corrupt";
    // Moved, not overwritten by the next save: the player's data may still be recoverable.
    Files::Rename(path, aside);
    Log::Error("Prefs: cannot read " + path + " (" + reason + "); kept it as " + aside +
               " and started with empty preferences");
}

}  // namespace

void Prefs::Load(const std::string& folder) {
    Store& s = S();
    s.values.clear();
    s.folder = folder;
    s.loaded = true;

    const std::string path = PathIn(folder);
    if (!Files::FileExists(path)) return;
    std::string error;
    const std::optional<std::string> text = Files::ReadAllText(path, error);
    if (!text) return KeepAside(path, error);
    ordered_json doc;
    if (!ParseJson(*text, doc, error)) return KeepAside(path, "not JSON: " + error);
    if (!doc.is_object()) return KeepAside(path, "expected an object, found " + JsonTypeName(doc));
    const auto ints = doc.find("ints");
    const auto texts = doc.find("texts");
    if (ints != doc.end() && !ints->is_object()) return KeepAside(path, "\"ints\" is not an object");
    if (texts != doc.end() && !texts->is_object()) return KeepAside(path, "\"texts\" is not an object");

    std::string skipped;
    auto skip = [&](const std::string& what) { skipped += (skipped.empty() ? "" : ", ") + what; };
    if (ints != doc.end()) {
        for (auto it = ints->begin(); it != ints->end(); ++it) {
            const ordered_json& v = it.value();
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
    if (!skipped.empty()) Log::Error("Prefs: " + path + ": ignored entries of the wrong type: " + skipped);
}

void Prefs::Reset() {
    Store& s = S();
    s.values.clear();
    s.folder.clear();
    s.loaded = false;
}

std::string Prefs::FilePath() { return PathIn(Loaded().folder); }

bool Prefs::Save() {
    Store& s = Loaded();
    // Sorted map: keys come out in a stable order and each insert is not a linear search.
    nlohmann::json doc = {{"ints", nlohmann::json::object()}, {"texts", nlohmann::json::object()}};
    for (const auto& [key, value] : s.values) {
        if (const int* i = std::get_if<int>(&value)) doc["ints"][key] = *i;
        else doc["texts"][key] = std::get<std::string>(value);
    }
    if (!Files::CreateFolder(s.folder)) return false;
    return Files::WriteAllText(PathIn(s.folder), doc.dump(4) + "\n");
}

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
    Save();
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
    Save();
}

bool Prefs::HasKey(const std::string& key) { return Loaded().values.count(key) > 0; }

void Prefs::DeleteKey(const std::string& key) {
    if (Loaded().values.erase(key) > 0) Save();
}

void Prefs::DeleteAll() {
    Loaded().values.clear();
    Save();
}

}  // namespace dressup
