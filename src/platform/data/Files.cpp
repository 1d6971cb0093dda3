#include "platform/data/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace dressup {
namespace Files {

std::string Combine(std::string_view a, std::string_view b) {
    while (!b.empty() && b.front() == '/') b.remove_prefix(1);
    if (a.empty()) return std::string(b);
    if (b.empty()) return std::string(a);
    std::string out(a);
    if (out.back() != '/') out += '/';
    out += b;
    return out;
}

std::string FolderOf(std::string_view path) {
    const auto slash = path.rfind('/');
    if (slash == std::string_view::npos) return {};
    if (slash == 0) return "/";
    return std::string(path.substr(0, slash));
}

std::string FileNameOf(std::string_view path) {
    const auto slash = path.rfind('/');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool FolderExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool CreateFolder(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    fs::create_directories(path, ec);
    if (fs::is_directory(path)) return true;
    Log::Error("Cannot create folder " + path + ": " + ec.message());
    return false;
}

namespace {

std::optional<std::vector<std::string>> List(const std::string& folder, bool folders) {
    std::error_code ec;
    if (folder.empty() || !fs::is_directory(folder, ec)) return std::nullopt;
    fs::directory_iterator it(folder, ec);
    if (ec) return std::nullopt;
    std::vector<std::string> names;
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) return std::nullopt;
        std::error_code typeEc;
        // Follows symbolic links, as "is this a file / a folder" means to a user.
        const bool isDir = it->is_directory(typeEc);
        const bool isFile = it->is_regular_file(typeEc);
        if (folders ? isDir : isFile) names.push_back(it->path().filename().string());
    }
    if (ec) return std::nullopt;
    std::sort(names.begin(), names.end());
    for (auto& n : names) n = Combine(folder, n);
    return names;
}

template <class Container>
std::optional<Container> ReadAll(const std::string& path, std::string* errorOut = nullptr) {
    std::error_code ec;
    if (path.empty() || !fs::is_regular_file(path, ec)) return std::nullopt;
    auto fail = [&](const std::string& reason) -> std::optional<Container> {
        if (errorOut) *errorOut = reason;
        else Log::Error("Cannot read " + path + ": " + reason);
        return std::nullopt;
    };
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return fail(std::strerror(errno));
    Container out;
    const auto size = fs::file_size(path, ec);
    if (!ec) out.reserve(static_cast<std::size_t>(size));
    char buffer[64 * 1024];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        out.insert(out.end(), buffer, buffer + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    if (failed) return fail("read error");
    return out;
}

bool WriteAtomically(const std::string& path, const void* data, std::size_t size) {
    if (path.empty()) {
        Log::Error("Cannot write a file with an empty path");
        return false;
    }
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) {
        Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    bool ok = size == 0 || std::fwrite(data, 1, size, f) == size;
    int err = ok ? 0 : errno;
    if (std::fflush(f) != 0 && ok) { ok = false; err = errno; }
    if (std::fclose(f) != 0 && ok) { ok = false; err = errno; }
    if (!ok) {
        Log::Error("Cannot write " + path + ": " + std::strerror(err));
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("Cannot replace " + path + ": " + ec.message());
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> ListFiles(const std::string& folder) { return List(folder, false); }
std::optional<std::vector<std::string>> ListFolders(const std::string& folder) { return List(folder, true); }

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(path, ec);
}

std::optional<std::string> ReadAllText(const std::string& path) { return ReadAll<std::string>(path); }
std::optional<std::string> ReadAllText(const std::string& path, std::string& error) {
    return ReadAll<std::string>(path, &error);
}
std::optional<std::vector<std::uint8_t>> ReadAllBytes(const std::string& path) {
    return ReadAll<std::vector<std::uint8_t>>(path);
}

bool WriteAllText(const std::string& path, std::string_view text) {
    return WriteAtomically(path, text.data(), text.size());
}
bool WriteAllBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
    return WriteAtomically(path, bytes.data(), bytes.size());
}

bool Rename(const std::string& from, const std::string& to) {
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    Log::Error("Cannot rename " + from + " to " + to + ": " + ec.message());
    return false;
}

bool RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
    return !fs::exists(fs::symlink_status(path, ec));
}

}  // namespace Files

namespace {

struct DataFolderState {
    std::string overridePath;
    std::string resolved;
    bool ready = false;
};

DataFolderState& State() {
    static DataFolderState s;
    return s;
}

std::string StripTrailingSlashes(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

}  // namespace

std::string DataFolder::DefaultFor(std::string_view xdgDataHome, std::string_view home) {
    // Relative values are invalid by the XDG rules and would land in the working folder.
    if (!xdgDataHome.empty() && xdgDataHome.front() == '/')
        return Files::Combine(StripTrailingSlashes(std::string(xdgDataHome)), "dressup");
    if (!home.empty())
        return Files::Combine(Files::Combine(StripTrailingSlashes(std::string(home)), ".local/share"), "dressup");
    return "dressup-data";
}

const std::string& DataFolder::Path() {
    DataFolderState& s = State();
    if (!s.ready) {
        if (!s.overridePath.empty()) {
            s.resolved = StripTrailingSlashes(s.overridePath);
        } else {
            const char* xdg = std::getenv("XDG_DATA_HOME");
            const char* home = std::getenv("HOME");
            s.resolved = DefaultFor(xdg ? xdg : "", home ? home : "");
            if (!home && !xdg) Log::Error("Neither XDG_DATA_HOME nor HOME is set; data goes to " + s.resolved);
        }
        Files::CreateFolder(s.resolved);  // logs when it cannot
        s.ready = true;
    }
    return s.resolved;
}

void DataFolder::SetOverride(const std::string& path) {
    State().overridePath = path;
    State().ready = false;
}

void DataFolder::ClearOverride() {
    State().overridePath.clear();
    State().ready = false;
}

}  // namespace dressup
