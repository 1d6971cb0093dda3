/*
 * Gives fuzz harnesses a scratch folder and a way to stop on a broken property. The folder belongs
 * to a function-local static, made on the first TempFolder() call and deleted at normal exit, and
 * SubFolder builds its paths on it. WriteRaw and EmptyFolder take whatever path they are given, so
 * callers must keep them inside that folder.
 */
#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

#include "platform/core/Log.h"

namespace dressup::fuzz {
namespace {

namespace fs = std::filesystem;

struct Folder {
    std::string path;
    Folder() {
        std::error_code ec;
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::random_device rd;
        // Process id and random number keep harnesses running side by side out of each other's
        // folders.
        fs::path p = base / ("dressup-fuzz-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
        fs::create_directories(p);
        path = p.string();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& TempFolder() {
    static Folder folder;
    return folder.path;
}

std::string SubFolder(const std::string& name) {
    const std::string p = TempFolder() + "/" + name;
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

void WriteRaw(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void EmptyFolder(const std::string& folder) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

void QuietLog() {
    // The static's initialiser turns the echo off once; the history is cleared on each call.
    static bool once = [] {
        Log::SetEchoToStderr(false);
        return true;
    }();
    (void)once;
    Log::ClearHistory();
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz property failed: %s\n", message.c_str());
    std::abort();
}

}  // namespace dressup::fuzz
