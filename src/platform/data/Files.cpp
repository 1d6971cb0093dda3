#include "platform/data/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "platform/core/Log.h"

namespace fs = std::filesystem;

namespace dressup {

namespace {

// Folder locks of this process and the folders another copy holds. Writes come from the main
// thread and from screenshot/export threads, so all of it is behind one mutex.
struct LockState {
    std::mutex mutex;
    std::map<std::string, int> held;      // folder -> open descriptor carrying the lock
    std::set<std::string> refused;        // folders another copy holds: nothing is written there
    std::function<void(const std::string&)> observer;
};

LockState& Locks() {
    static LockState s;
    return s;
}

// The system reads a name only up to a NUL byte, so "save.json\0x" would reach save.json. No
// file can have such a name: it is missing to queries and reads, refused by every change.
bool HoldsNul(std::string_view path) { return path.find('\0') != std::string_view::npos; }

std::string Printable(std::string_view path) {
    std::string out;
    for (char c : path) {
        if (c == '\0') out += "\\0";
        else out += c;
    }
    return out;
}

bool RefusedName(std::string_view path, std::string_view action) {
    if (!HoldsNul(path)) return false;
    Log::Error("Cannot " + std::string(action) + " " + Printable(path) + ": the name holds a NUL byte");
    return true;
}

std::string NormalFolder(std::string p) {
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

// The refused folder `path` lies in, or "".
std::string RefusedFolderOf(const std::string& path) {
    LockState& l = Locks();
    std::lock_guard<std::mutex> g(l.mutex);
    for (const std::string& f : l.refused)
        if (path.size() > f.size() && path.compare(0, f.size(), f) == 0 && path[f.size()] == '/') return f;
    return {};
}

// A change inside a folder another copy of the game holds is refused, with a line: that copy
// owns what is there, damaged files included.
bool RefusedChange(const std::string& path, std::string_view action) {
    const std::string busy = RefusedFolderOf(path);
    if (busy.empty()) return false;
    Log::Error("Cannot " + std::string(action) + " " + path + ": another copy of the game is using " + busy);
    return true;
}

void ReleaseAllLocks() {
    LockState& l = Locks();
    std::lock_guard<std::mutex> g(l.mutex);
    for (auto& [folder, fd] : l.held)
        if (fd >= 0) ::close(fd);
    l.held.clear();
    l.refused.clear();
}

// Makes a finished rename durable: without it a power cut can bring back the old name or an
// empty file.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// A temporary is named "<file>.tmp-<pid>-<counter>-<random>" (see TemporaryOwner).
constexpr std::string_view kTemporaryMark = ".tmp-";

// A temporary name beside `path` that nobody else is using: process id, a counter and a random
// part, created exclusively (so a clash is retried, never shared).
int CreateTemporary(const std::string& path, std::string& temp) {
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 rng{std::random_device{}()};
    for (int attempt = 0; attempt < 16; ++attempt) {
        temp = path + std::string(kTemporaryMark) + std::to_string(::getpid()) + "-" + std::to_string(++counter) + "-" +
               std::to_string(rng() & 0xffffff);
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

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
    return !path.empty() && !HoldsNul(path) && fs::is_directory(path, ec);
}

bool CreateFolder(const std::string& path) {
    if (path.empty() || RefusedName(path, "create the folder")) return false;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return true;
    if (RefusedChange(path, "create the folder")) return false;
    fs::create_directories(path, ec);
    // The second question can fail where the first did (a loop of links, a name part too long,
    // a folder on the way that cannot be searched): that is the reason to give.
    std::error_code again;
    if (fs::is_directory(path, again)) return true;
    Log::Error("Cannot create folder " + path + ": " + (ec ? ec : again ? again : std::make_error_code(std::errc::not_a_directory)).message());
    return false;
}

namespace {

std::optional<std::vector<std::string>> List(const std::string& folder, bool folders) {
    std::error_code ec;
    if (folder.empty() || HoldsNul(folder) || !fs::is_directory(folder, ec)) return std::nullopt;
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
    if (path.empty() || HoldsNul(path) || !fs::is_regular_file(path, ec)) return std::nullopt;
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
    if (RefusedName(path, "write")) return false;
    if (const std::string busy = RefusedFolderOf(path); !busy.empty()) {
        Log::Error("Not saving " + path + ": another copy of the game is using " + busy);
        return false;
    }
    std::string temp;
    const int fd = CreateTemporary(path, temp);
    if (fd < 0) {
        Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    int err = 0;
    const char* p = static_cast<const char*>(data);
    for (std::size_t left = size; left > 0 && err == 0;) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) { err = n < 0 ? errno : EIO; break; }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // On the disk before the rename: otherwise a crash can leave the new name on empty data.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) {
        Log::Error("Cannot write " + path + ": " + std::strerror(err));
        ::unlink(temp.c_str());
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        Log::Error("Cannot replace " + path + ": " + ec.message());
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(FolderOf(path));
    std::function<void(const std::string&)> observer;
    {
        std::lock_guard<std::mutex> g(Locks().mutex);
        observer = Locks().observer;
    }
    if (observer) observer(path);
    return true;
}

}  // namespace

std::optional<std::vector<std::string>> ListFiles(const std::string& folder) { return List(folder, false); }
std::optional<std::vector<std::string>> ListFolders(const std::string& folder) { return List(folder, true); }

bool FileExists(const std::string& path) {
    std::error_code ec;
    return !path.empty() && !HoldsNul(path) && fs::is_regular_file(path, ec);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
    std::error_code ec;
    if (path.empty() || HoldsNul(path) || !fs::is_regular_file(path, ec)) return std::nullopt;
    const auto size = fs::file_size(path, ec);
    if (ec) return std::nullopt;
    return static_cast<std::uint64_t>(size);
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

void SetWriteObserver(std::function<void(const std::string& path)> observer) {
    std::lock_guard<std::mutex> g(Locks().mutex);
    Locks().observer = std::move(observer);
}

bool Rename(const std::string& from, const std::string& to) {
    if (RefusedName(from, "rename") || RefusedName(to, "rename a file to")) return false;
    if (RefusedChange(from, "rename") || RefusedChange(to, "rename a file to")) return false;
    std::error_code ec;
    fs::rename(from, to, ec);
    if (!ec) return true;
    Log::Error("Cannot rename " + from + " to " + to + ": " + ec.message());
    return false;
}

bool RemoveFile(const std::string& path) {
    // Nothing can have that name, so it is already gone; what the cut name reaches stays.
    if (HoldsNul(path)) return true;
    if (RefusedChange(path, "remove")) return false;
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

#ifndef __EMSCRIPTEN__  // a page has no second process and no kill -9 mid-write
// The process id in a temporary's name as CreateTemporary makes it; -1 for any other name.
long TemporaryOwner(const std::string& name) {
    const auto at = name.rfind(kTemporaryMark);
    if (at == std::string::npos || at == 0) return -1;
    long pid = 0;
    int groups = 0;
    bool inGroup = false;
    for (std::size_t i = at + kTemporaryMark.size(); i < name.size(); ++i) {
        const char c = name[i];
        if (c >= '0' && c <= '9') {
            if (!inGroup && ++groups > 3) return -1;
            inGroup = true;
            if (groups == 1 && pid < 100000000) pid = pid * 10 + (c - '0');
        } else if (c == '-' && inGroup) {
            inGroup = false;
        } else {
            return -1;
        }
    }
    return groups == 3 && inGroup ? pid : -1;
}

// Removes the temporaries that runs killed mid-save left in `folder`; how many. Called by the
// holder of the folder's lock, so no other copy of the game can be writing one of them, and this
// process's own are spared.
int RemoveStaleTemporaries(const std::string& folder) {
    constexpr int kMaxEntries = 10000;  // a data folder holds dozens; never walk a whole disk
    const long self = static_cast<long>(::getpid());
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    int seen = 0, removed = 0;
    for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (++seen > kMaxEntries) break;
        if (it.depth() >= 6) it.disable_recursion_pending();
        std::error_code typeError;
        if (it->is_symlink(typeError) || !it->is_regular_file(typeError)) continue;
        const long owner = TemporaryOwner(it->path().filename().string());
        if (owner < 0 || owner == self) continue;
        if (::unlink(it->path().c_str()) == 0) ++removed;
    }
    return removed;
}
#endif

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
        Claim(s.resolved);
    }
    return s.resolved;
}

void DataFolder::SetOverride(const std::string& path) {
    ReleaseAllLocks();
    State().overridePath = path;
    State().ready = false;
}

void DataFolder::ClearOverride() {
    ReleaseAllLocks();
    State().overridePath.clear();
    State().ready = false;
}

bool DataFolder::Claim(const std::string& folderPath) {
    const std::string folder = NormalFolder(folderPath);
    if (folder.empty()) return false;
    LockState& l = Locks();
    std::unique_lock<std::mutex> g(l.mutex);
    if (l.held.count(folder)) return true;
    if (l.refused.count(folder)) return false;
#ifdef __EMSCRIPTEN__
    // One page owns its storage; there is no second process to keep out.
    l.held[folder] = -1;
    return true;
#else
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;  // not there (yet): nothing can be written into it either
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        l.held[folder] = fd;
        const int removed = RemoveStaleTemporaries(folder);
        g.unlock();
        if (removed > 0)
            Log::Info("Removed " + std::to_string(removed) + " unfinished save file(s) an earlier run left in " +
                      folder);
        return true;
    }
    const int err = errno;
    ::close(fd);
    if (err != EWOULDBLOCK) {
        // A file system without locks: better to save unguarded than not at all.
        l.held[folder] = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        return true;
    }
    l.refused.insert(folder);
    g.unlock();
    Log::Error("Another copy of the game is using the data folder " + folder +
               "; this one runs without saving");
    return false;
#endif
}

bool DataFolder::CanSave() { return Claim(Path()); }

}  // namespace dressup
