// Debug log: information and error lines with an optional context object. Safe to call from
// any thread; sinks are called one line at a time, on the thread that logged it.
// Lines are kept in memory (play scripts' expect-log and tests read them) and passed to sinks
// (stderr, the --log file). Rich-text colour tags such as "<color=red>" stay part of the text.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace dressup {

class Object;

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level = LogLevel::Info;
    std::string text;
    std::string context;  // path of the context object, empty when none was given
};

namespace Log {

void Info(std::string_view text, const Object* context = nullptr);
void Error(std::string_view text, const Object* context = nullptr);

using Sink = std::function<void(const LogLine&)>;
// Returns a token for RemoveSink.
int AddSink(Sink sink);
void RemoveSink(int token);

// A copy of every line since start (or the last ClearHistory), oldest first.
std::vector<LogLine> History();
void ClearHistory();
// True when some line so far contains `fragment`.
bool Contains(std::string_view fragment);
// How many lines of `level` contain `fragment`.
int Count(LogLevel level, std::string_view fragment);

// Echo lines to stderr (on by default; tests turn it off to keep output readable).
void SetEchoToStderr(bool on);

}  // namespace Log
}  // namespace dressup
