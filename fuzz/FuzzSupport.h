// Shared set-up of the fuzz harnesses: a private temporary folder (the only place a harness
// writes), a quiet log and the helpers that put an input on disk where a loader looks for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dressup::fuzz {

// The harness's own folder, made once per process (under /dev/shm when there is one, so the
// loaders' flushes cost nothing) and removed at exit.
const std::string& TempFolder();
// A folder inside TempFolder(), created when missing.
std::string SubFolder(const std::string& name);
// Writes the bytes as they are (no temporary file, no flush): the input a loader will find.
void WriteRaw(const std::string& path, std::string_view bytes);
// Removes everything inside `folder` (the folder itself stays).
void EmptyFolder(const std::string& folder);
// Turns off the log's echo and drops its history, so lines do not pile up across inputs.
void QuietLog();
// Aborts with the message: a property the harness checks did not hold.
[[noreturn]] void Fail(const std::string& message);

// The input as one JSON value that cannot reach outside its place in a document, damaged or
// not: by the first byte, a text of the other bytes without quote or backslash (NUL, control
// characters and broken UTF-8 included), a \u escape of them, a word of the characters numbers
// and literals use (NaN, 1e99999, -, 01, true), or brackets nested up to about 1000 deep.
std::string AsOneValue(std::string_view input);

inline std::string_view AsText(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace dressup::fuzz
