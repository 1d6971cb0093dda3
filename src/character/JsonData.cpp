/*
 * Does the part of saving and loading that needs no record type: paths, disk access, damaged files
 * and log lines, while the templates in the header turn records into text and back. A save
 * completes the path and hands the text to WriteText. A load goes through ReadText and then Parse;
 * a file that fails in either is renamed by KeepAside, with Describe supplying the reason after a
 * parse. Failures come back as false or an empty optional beside a log line, and the one state
 * kept between calls is the count of failed saves.
 */
#include "character/JsonData.h"

#include <atomic>
#include <string_view>

#include "platform/core/Log.h"
#include "platform/data/Files.h"

using namespace dressup;

namespace {

// Atomic, so saves on different threads can add to it without losing a count.
std::atomic<int> failedSaves{0};

// A ".." part can only mean leaving the folder the path was built in. Below the data folder only
// the names joined to it count: the folder itself is the player's choice, "../data" included.
bool HasParentStep(const std::string& fullPath) {
    std::string_view path = fullPath;
    const std::string& folder = DataFolder::Path();
    // The slash must follow the folder, or "data" would also be cut from "data2/x.json". With the
    // folder "../data", "../data/a.json" is checked as "a.json" and passes, while
    // "../data/../a.json" is checked as "../a.json" and is caught.
    if (!folder.empty() && path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/')
        path.remove_prefix(folder.size() + 1);
    std::size_t start = 0;
    // Whole parts are compared, so a name such as "a..b" passes. The last part ends at the path's
    // size, which puts start one past it and ends the loop.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string::npos) end = path.size();
        if (path.compare(start, end - start, "..") == 0) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

// A path that already has the extension comes back unchanged, so LoadFile can complete a file
// name, join it to its folder and pass the result through here again without getting ".json.json".
std::string JsonData::WithExtension(const std::string& path) {
    return path.find(kExtension) == std::string::npos ? path + kExtension : path;
}

std::string JsonData::Join(const std::string& folder, const std::string& fileName) { return Files::Combine(folder, fileName); }

int JsonData::FailedSaves() { return failedSaves.load(); }

bool JsonData::WriteText(const std::string& fullPath, const std::string& text) {
    // Checked before the disk is touched, so a refused path creates no folder.
    if (HasParentStep(fullPath)) {
        Log::Error("JsonData: refused to save " + fullPath + ": the path leaves its folder");
        ++failedSaves;
        return false;
    }
    const std::string folder = Files::FolderOf(fullPath);
    // A bare file name has no folder part, so there is nothing to create.
    if (!folder.empty() && !Files::FolderExists(folder) && !Files::CreateFolder(folder)) {
        Log::Error("JsonData: cannot create the folder " + folder + "; " + fullPath + " was not saved");
        ++failedSaves;
        return false;
    }
    if (!Files::WriteAllText(fullPath, text + "\n")) {
        Log::Error("JsonData: " + fullPath + " was not saved; the previous file is kept");
        ++failedSaves;
        return false;
    }
    Log::Info("<color=red>Saved! </color>" + fullPath);
    return true;
}

std::optional<std::string> JsonData::ReadText(const std::string& fullPath) {
    if (HasParentStep(fullPath)) {
        Log::Error("JsonData: refused to load " + fullPath + ": the path leaves its folder");
        return std::nullopt;
    }
    // A missing file is normal, as on a first run: nothing is logged here and LoadFile returns a
    // fresh record.
    if (!Files::FileExists(fullPath)) return std::nullopt;
    // Saved records are a few hundred bytes: a file of megabytes is damage, not a record, and
    // reading it whole could take the memory the game needs.
    if (const auto size = Files::FileSize(fullPath); size && *size > kMaxFileBytes) {
        KeepAside(fullPath, std::to_string(*size) + " bytes, more than a saved record can be", false);
        return std::nullopt;
    }
    std::string error;
    std::optional<std::string> text = Files::ReadAllText(fullPath, error);
    if (!text) KeepAside(fullPath, error, false);
    return text;
}

bool JsonData::FileExistsForLoad(const std::string& fullPath) { return Files::FileExists(fullPath); }

bool JsonData::KeepAside(const std::string& fullPath, const std::string& reason, bool partly) {
    // Each damaged file under a name of its own: an earlier one may still be recovered.
    std::string aside = fullPath + ".corrupt";
    // With ".corrupt" and ".corrupt-2" taken, the third round finds ".corrupt-3" free and stops.
    // The bound on n keeps the search finite.
    for (int n = 2; Files::FileExists(aside) && n < 1000; ++n) aside = fullPath + ".corrupt-" + std::to_string(n);
    // LoadFile writes the salvaged record back only when this succeeded; otherwise that write
    // would replace the only copy of the damaged file.
    const bool moved = Files::Rename(fullPath, aside);
    const std::string where = moved ? "kept it as " + aside : std::string("left it in place");
    if (partly)
        Log::Error("JsonData: " + fullPath + ": dropped what could not be read (" + reason + "); used the rest, " +
                   where + " as it was" + (moved ? " and saved the rest in its place" : ""));
    else
        Log::Error("JsonData: cannot read " + fullPath + " (" + reason + "); " + where + " and used a new record");
    return moved;
}

bool JsonData::Parse(const std::string& text, ordered_json& out, JsonReadContext& ctx) {
    std::string error;
    // True can still leave issues in ctx for values that were dropped, so the caller must also
    // look at ctx.ok().
    if (ParseJsonSalvaging(text, out, error, ctx.issues)) return true;
    ctx.Error("not JSON: " + error);
    return false;
}

std::string JsonData::Describe(const JsonReadContext& ctx) {
    constexpr std::size_t kNamed = 5;
    std::string out;
    for (std::size_t i = 0; i < ctx.issues.size() && i < kNamed; ++i) {
        const JsonReadIssue& issue = ctx.issues[i];
        if (i) out += "; ";
        out += (issue.path.empty() ? std::string("(top)") : issue.path) + ": " + issue.message;
    }
    // Seven issues give five named ones and "; and 2 more".
    if (ctx.issues.size() > kNamed) out += "; and " + std::to_string(ctx.issues.size() - kNamed) + " more";
    return out;
}

void JsonData::LogNullData() { Log::Error("Trying to save null data!"); }

void JsonData::LogCannotLoad(const std::string& fullPath) { Log::Info("Cannot load game data! " + fullPath); }

std::optional<std::vector<std::string>> JsonData::GetAllFiles(const std::string& folder) {
    if (!Files::FolderExists(folder)) {
        Log::Error("NO SUCH FOLDER!");
        return std::nullopt;
    }
    auto files = Files::ListFiles(folder);
    // Covers a folder that exists but cannot be listed; an empty folder gives an empty list
    // instead.
    if (!files) Log::Error("NO SUCH FOLDER!");
    return files;
}

std::optional<std::vector<std::string>> JsonData::GetAllDirectories(const std::string& folder) {
    Log::Info("<color=black>GetAllDirectories </color>" + folder);
    auto folders = Files::ListFolders(folder);
    if (!folders) {
        Log::Error("NO SUCH FOLDER!");
        return std::nullopt;
    }
    if (!folders->empty()) Log::Info(folders->front());
    return folders;
}

bool JsonData::IsSafeName(const std::string& name, const std::string& what) {
    // A zero character is refused because system calls that take C strings would end the name
    // there.
    bool safe = !name.empty() && name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos &&
                name.find('\0') == std::string::npos;
    // "C:" and the like would name another drive on some systems.
    if (safe && name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        safe = false;
    if (!safe) Log::Error("JsonData: refused the " + what + " \"" + name + "\" as a file or folder name: it would lead out of the data folder");
    return safe;
}

std::string JsonData::QuoteNames(const std::vector<std::string>& names) {
    constexpr std::size_t kNamed = 5, kLength = 40;
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < kNamed; ++i) {
        if (i) out += ", ";
        const std::string& n = names[i];
        // A 500000-character name is cut to 40 plus three dots; with its quotes that is 45, within
        // the limit of 50. The full length follows separately.
        out += JsonExcerpt(nlohmann::json(n.size() > kLength ? n.substr(0, kLength) + "..." : n), kLength + 10);
        if (n.size() > kLength) out += " (" + std::to_string(n.size()) + " characters)";
    }
    if (names.size() > kNamed) out += " and " + std::to_string(names.size() - kNamed) + " more";
    return out;
}
