/*
 * Gives fuzz targets scratch files, a silent log, a failure exit and a way to turn raw bytes into
 * JSON-like text. The folder helpers build on one per-process directory, created on first use and
 * removed at normal exit. AsOneValue lets the first byte choose the form and the rest fill it.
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
        // /dev/shm is memory-backed on Linux, which keeps file traffic off the disk.
        fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::random_device rd;
        // The process id and random number keep parallel runs apart.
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
    // A missing folder only sets ec, and the loop runs zero times.
    for (const auto& e : fs::directory_iterator(folder, ec)) fs::remove_all(e.path(), ec);
}

void QuietLog() {
    static bool once = [] {
        Log::SetEchoToStderr(false);
        return true;
    }();
    (void)once;
    // Runs on each call, so messages do not pile up across inputs.
    Log::ClearHistory();
}

void Fail(const std::string& message) {
    std::fprintf(stderr, "fuzz property failed: %s\n", message.c_str());
    // Abort skips static destructors, so the scratch folder outlives a failure.
    std::abort();
}

std::string AsOneValue(std::string_view input) {
    if (input.empty()) return "null";
    const std::string_view rest = input.substr(1);
    const unsigned kind = static_cast<unsigned char>(input[0]);
    std::string out;
    switch (kind % 4) {
        case 0:
            out = "\"";
            for (char c : rest)
                if (c != '"' && c != '\\') out += c;
            return out + "\"";
        case 1: {
            out = "\"";
            for (std::size_t i = 0; i < rest.size() && i < 64; i += 4) {
                out += "\\u";
                for (std::size_t j = i; j < i + 4; ++j) out += "0123456789abcdef"[j < rest.size() ? rest[j] & 15 : 0];
            }
            return out + "\"";
        }
        case 2:
            for (char c : rest)
                if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '+' || c == '-' ||
                    c == '.')
                    out += c;
            return out.empty() ? "0" : out;
        default:
            // Here kind is 3 to 255, so nesting runs from 12 to 1020 levels.
            return std::string(kind * 4, '[') + std::string(kind * 4, ']');
    }
}

}  // namespace dressup::fuzz
