#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/core/Object.h"

namespace dressup::Log {
namespace {

// Drawing and loading threads log too: every call takes the lock. It is recursive, because a
// sink may log or add sinks itself; sinks run under it, so their lines never interleave.
struct State {
    std::recursive_mutex mutex;
    std::vector<LogLine> history;
    std::vector<std::pair<int, Sink>> sinks;
    int nextToken = 1;
    bool echo = true;
};

State& S() {
    static State s;
    return s;
}

void Write(LogLevel level, std::string_view text, const Object* context) {
    State& s = S();
    LogLine line{level, std::string(text), context ? context->DescribeForLog() : std::string()};
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.echo) {
        std::fprintf(stderr, "%s%s%s%s\n", level == LogLevel::Error ? "[error] " : "[info] ",
                     line.text.c_str(), line.context.empty() ? "" : "  @ ", line.context.c_str());
    }
    // Sinks may add or remove sinks; walk a copy.
    const auto sinks = s.sinks;
    for (const auto& [token, sink] : sinks) sink(line);
    // A long session must not grow without end; scripts and tests look at recent lines.
    constexpr std::size_t kMaxHistory = 50000;
    if (s.history.size() >= kMaxHistory) s.history.erase(s.history.begin(), s.history.begin() + kMaxHistory / 10);
    s.history.push_back(std::move(line));
}

}  // namespace

void Info(std::string_view text, const Object* context) { Write(LogLevel::Info, text, context); }
void Error(std::string_view text, const Object* context) { Write(LogLevel::Error, text, context); }

int AddSink(Sink sink) {
    State& s = S();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.sinks.emplace_back(s.nextToken, std::move(sink));
    return s.nextToken++;
}

void RemoveSink(int token) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    auto& v = S().sinks;
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it->first == token) { v.erase(it); return; }
}

std::vector<LogLine> History() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    return S().history;
}

void ClearHistory() {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().history.clear();
}

bool Contains(std::string_view fragment) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    for (const auto& l : S().history)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

int Count(LogLevel level, std::string_view fragment) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    int n = 0;
    for (const auto& l : S().history)
        if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

void SetEchoToStderr(bool on) {
    std::lock_guard<std::recursive_mutex> lock(S().mutex);
    S().echo = on;
}

}  // namespace dressup::Log
