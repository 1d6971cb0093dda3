/*
 * Turns the text of a play script into a list of commands and feeds them, frame by frame, into
 * InputBackend as pointer and key input. Parse must succeed first: it checks every line, then has
 * the log watched for the texts later expectations need. After that BeforeFrame is called ahead of
 * each frame; it finishes input left over from the frame before, then runs commands until one
 * takes up a frame. A failed step sets the result to 1 and prints to stderr, but the script goes
 * on to its next command.
 */
#include "platform/backend/headless/PlayScript.h"

#include <cctype>
#include <cstdio>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/data/Files.h"
#include "platform/scene/SceneData.h"
#include "platform/services/PressPoint.h"
#include "platform/services/Input.h"

namespace dressup {
namespace {

// Splits a line into words; "double quoted" words may hold blanks and \" escapes.
bool Tokenize(const std::string& line, std::vector<std::string>& out, std::string& error) {
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        // A # starts a comment only where a word would begin, so a#b stays one word and a quoted #
        // is plain text.
        if (i >= line.size() || line[i] == '#') break;
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) { word += line[i + 1]; i += 2; continue; }
                if (line[i] == '"') { closed = true; ++i; break; }
                word += line[i++];
            }
            if (!closed) { error = "unclosed quote"; return false; }
        } else {
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) word += line[i++];
        }
        // An empty pair of quotes still counts as a word, so it fills an argument place. A closing
        // quote ends its word even with no blank after it: "a"b gives two words.
        out.push_back(word);
    }
    return true;
}

// A script's own text in a message: a hostile line may be megabytes long.
std::string Quoted(const std::string& text) {
    constexpr std::size_t kMax = 200;
    if (text.size() <= kMax) return text;
    // 197 bytes of text plus the three dots make 200 at most. The loop below steps back over UTF-8
    // continuation bytes, so the cut falls before a whole character.
    std::size_t cut = kMax - 3;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;  // not inside a letter
    return text.substr(0, cut) + "...";
}

const char* OpName(ScriptCommand::Op op) {
    switch (op) {
        case ScriptCommand::Op::Press: return "press";
        case ScriptCommand::Op::Click: return "click";
        case ScriptCommand::Op::Tap: return "tap";
        case ScriptCommand::Op::Drag: return "drag";
        default: return "step";
    }
}

// Accepts digits only, so a sign, a blank or a decimal point is refused. At most nine digits means
// at most 999999999, which fits a 32-bit int, so std::stoi cannot throw here.
bool ParseCount(const std::string& s, int& out) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    out = std::stoi(s);
    return true;
}

}  // namespace

bool PlayScript::Parse(const std::string& text, std::string& error) {
    commands_.clear();
    int lineNo = 0;
    std::size_t start = 0;
    // Uses <= because the end is marked by size + 1. For "a\nb" (size 3) start goes 0, 2, 4 and
    // the loop ends after two lines; a trailing newline only adds an empty line, which is skipped.
    while (start <= text.size()) {
        const auto end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        start = end == std::string::npos ? text.size() + 1 : end + 1;
        ++lineNo;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> w;
        std::string tokError;
        if (!Tokenize(line, w, tokError)) {
            error = "line " + std::to_string(lineNo) + ": " + tokError;
            return false;
        }
        if (w.empty()) continue;
        ScriptCommand c;
        c.line = lineNo;
        std::string op = w[0];
        auto bad = [&](const std::string& why) {
            error = "line " + std::to_string(lineNo) + ": " + why + " (\"" + Quoted(line) + "\")";
            return false;
        };
        // Only these four forms lose their question mark; on another command it stays part of the
        // name, which then ends up as unknown.
        if (op == "press?" || op == "click?" || op == "tap?" || op == "drag?") {
            op.pop_back();
            c.mayMiss = true;
        }
        auto needArgs = [&](std::size_t n) { return w.size() == n + 1; };
        if (op == "wait") {
            if (!needArgs(1) || !ParseCount(w[1], c.frames)) return bad("wait takes a number of frames");
            c.op = ScriptCommand::Op::Wait;
        } else if (op == "press" || op == "click" || op == "tap") {
            if (!needArgs(1)) return bad(op + " takes one object name");
            c.op = op == "press" ? ScriptCommand::Op::Press
                   : op == "click" ? ScriptCommand::Op::Click : ScriptCommand::Op::Tap;
            c.arg = w[1];
        } else if (op == "drag") {
            if (!needArgs(2) || !ParseCount(w[2], c.frames) || c.frames < 1)
                return bad("drag takes an object name and a number of frames (at least 1)");
            c.op = ScriptCommand::Op::Drag;
            c.arg = w[1];
        } else if (op == "release" || op == "quit") {
            if (!needArgs(0)) return bad(op + " takes nothing");
            c.op = op == "release" ? ScriptCommand::Op::Release : ScriptCommand::Op::Quit;
        } else if (op == "key") {
            // Refusing unknown names at parse time means BeforeFrame can look the key up again
            // without a check of its own.
            if (!needArgs(1) || KeyCodeFromName(w[1]) == KeyCode::None) return bad("key takes a key name (Q, F11, Escape...)");
            c.op = ScriptCommand::Op::Key;
            c.arg = w[1];
        } else if (op == "screenshot" || op == "dump") {
            if (!needArgs(1)) return bad(op + " takes a file name");
            c.op = op == "dump" ? ScriptCommand::Op::Dump : ScriptCommand::Op::Screenshot;
            c.arg = w[1];
        } else if (op == "expect-log") {
            if (!needArgs(1)) return bad("expect-log takes one quoted text");
            c.op = ScriptCommand::Op::ExpectLog;
            c.arg = w[1];
        } else {
            return bad("unknown command \"" + Quoted(op) + "\"");
        }
        commands_.push_back(std::move(c));
    }
    next_ = 0;
    finished_ = false;
    result_ = 0;
    WatchLog();
    return true;
}

PlayScript::~PlayScript() {
    // The sink's lambda holds this object's pointer, so it has to be gone from the log before the
    // members it uses are destroyed.
    if (sink_) Log::RemoveSink(sink_);
}

// The log keeps only its recent lines, so a flood could push out the one a later expect-log
// waits for: every expected text is matched as lines arrive.
void PlayScript::WatchLog() {
    // A second Parse comes through here too: the old sink goes first, so a script has at most one
    // at a time.
    if (sink_) Log::RemoveSink(sink_);
    sink_ = 0;
    {
        // Not held while calling the log, which may hold its own lock while it calls the sink.
        std::lock_guard<std::mutex> g(expectedMutex_);
        expected_.clear();
        for (const ScriptCommand& c : commands_)
            if (c.op == ScriptCommand::Op::ExpectLog) expected_.emplace(c.arg, false);
        if (expected_.empty()) return;
    }
    // The sink is added before the history is read, so a line logged in between is not lost. Such
    // a line may be matched twice, which does no harm because a flag only ever turns from false to
    // true.
    sink_ = Log::AddSink([this](const LogLine& l) {
        std::lock_guard<std::mutex> lock(expectedMutex_);
        Match(l.text);
    });
    for (const LogLine& l : Log::History()) {
        std::lock_guard<std::mutex> lock(expectedMutex_);
        Match(l.text);
    }
}

// The caller must hold expectedMutex_. Equal expect-log texts share one map entry, so a single
// matching line satisfies them all.
void PlayScript::Match(const std::string& line) {
    for (auto& [text, seen] : expected_)
        if (!seen && line.find(text) != std::string::npos) seen = true;
}

bool PlayScript::Seen(const std::string& text) {
    std::lock_guard<std::mutex> g(expectedMutex_);
    const auto it = expected_.find(text);
    return it != expected_.end() ? it->second : Log::Contains(text);
}

// Records the failure without ending the script. Nothing sets the result back to 0 until the next
// successful Parse.
bool PlayScript::Fail(const ScriptCommand& c, const std::string& message) {
    result_ = 1;
    // Not into the game's log: a later expect-log must not find the failure's own words.
    std::fprintf(stderr, "script line %d: %s\n", c.line, message.c_str());
    return true;
}

// Where the step's input goes; false when there is no such active object (no input then). A
// step that a child could not carry out there fails the run, unless it may miss.
bool PlayScript::AimAt(const ScriptCommand& c, Vector2& out) {
    SceneObject* obj = Engine::Get().FindObject(c.arg);
    std::string why;
    if (!obj) {
        why = Engine::Get().FindObject(c.arg, true) ? "inactive" : "not found";
    } else {
        const auto p = PressPoint::ScreenPointOf(*obj);
        // An object without a screen point leaves the default position in out, and the input is
        // still sent there.
        out = p ? *p : Vector2{};
        const bool drag = c.op == ScriptCommand::Op::Drag;
        // A drag's end is judged with the object held since the last press; the other gestures
        // pass none.
        why = PressPoint::WhyUnreachable(*obj, out, drag ? PressPoint::Gesture::DragEnd : PressPoint::Gesture::Press,
                                         drag ? held_.Get() : nullptr);
        // Only a press keeps its object, for the drags that follow. A click or tap clears it,
        // since the pointer does not stay down after them.
        if (!drag) held_ = c.op == ScriptCommand::Op::Press ? obj : nullptr;
    }
    if (!why.empty()) {
        const std::string line =
            std::string(OpName(c.op)) + (c.mayMiss ? "?" : "") + " \"" + Quoted(c.arg) + "\": " + why;
        if (c.mayMiss) std::fprintf(stderr, "script line %d: %s (may miss)\n", c.line, line.c_str());
        else Fail(c, line);
    }
    // Depends only on whether the object exists: one that is out of reach still gets the input,
    // after the failure has been noted.
    return obj != nullptr;
}

bool PlayScript::BeforeFrame() {
    if (finished_) return false;
    // Finish what the previous frame began.
    if (keyUp_ >= 0) {
        InputBackend::SetKeyDown(static_cast<KeyCode>(keyUp_), false);
        keyUp_ = -1;
    }
    if (releaseNext_) {
        releaseNext_ = false;
        InputBackend::SetPointerDown(false);
        // Returning here gives the release a frame of its own; otherwise a press that comes next
        // would put the pointer down again before any frame saw it up.
        return true;  // the release frame of a click
    }
    if (framesLeft_ > 0) {
        --framesLeft_;
        if (active_ == ScriptCommand::Op::Drag) {
            // k counts the drag frames including this one. In a drag of 4, the first was set up by
            // the command itself at 1/4; here framesLeft_ drops to 2, 1, 0, so k is 2, 3, 4 and
            // the last frame lands exactly on the target.
            const int k = dragTotal_ - framesLeft_;
            pointer_ = dragFrom_ + (dragTo_ - dragFrom_) * (static_cast<float>(k) / static_cast<float>(dragTotal_));
            InputBackend::SetPointerPosition(pointer_);
        }
        return true;
    }
    while (next_ < commands_.size()) {
        const ScriptCommand& c = commands_[next_++];
        switch (c.op) {
            case ScriptCommand::Op::Wait:
                // Inside the switch, continue moves the outer loop to the next command, so a wait
                // of 0 uses no frame.
                if (c.frames == 0) continue;
                active_ = c.op;
                // The coming frame is the first of the wait: for 3 frames, 2 are left to count
                // down.
                framesLeft_ = c.frames - 1;
                return true;
            case ScriptCommand::Op::Press:
            case ScriptCommand::Op::Click: {
                Vector2 p;
                if (!AimAt(c, p)) continue;
                pointer_ = p;
                InputBackend::SetPointerPosition(p);
                InputBackend::SetPointerDown(true);
                releaseNext_ = c.op == ScriptCommand::Op::Click;
                active_ = c.op;
                return true;
            }
            case ScriptCommand::Op::Tap: {
                Vector2 p;
                if (!AimAt(c, p)) continue;
                pointer_ = p;
                InputBackend::SetPointerPosition(p);
                InputBackend::Tap();
                active_ = c.op;
                return true;
            }
            case ScriptCommand::Op::Drag: {
                Vector2 p;
                if (!AimAt(c, p)) continue;
                // The path starts at the pointer's last scripted position, and the button is left
                // as it is, so a press has to come before the drag for anything to be held.
                dragFrom_ = pointer_;
                dragTo_ = p;
                dragTotal_ = c.frames;
                framesLeft_ = c.frames;
                active_ = c.op;
                --framesLeft_;
                pointer_ = dragFrom_ + (dragTo_ - dragFrom_) * (1.0f / static_cast<float>(dragTotal_));
                InputBackend::SetPointerPosition(pointer_);
                return true;
            }
            case ScriptCommand::Op::Release:
                held_ = nullptr;
                InputBackend::SetPointerDown(false);
                active_ = c.op;
                return true;
            case ScriptCommand::Op::Key: {
                const KeyCode k = KeyCodeFromName(c.arg);
                InputBackend::SetKeyDown(k, true);
                // The key goes up at the start of the next call, which then carries on, so the
                // following command shares that frame.
                keyUp_ = static_cast<int>(k);
                active_ = c.op;
                return true;
            }
            case ScriptCommand::Op::Screenshot:
                // Runs between frames and takes none, so the picture is of the frame before. An
                // unset callback counts as a failure.
                if (!screenshot || !screenshot(c.arg)) Fail(c, "screenshot \"" + Quoted(c.arg) + "\" could not be taken (run with --offscreen)");
                continue;
            case ScriptCommand::Op::Dump:
                if (!Files::WriteAllText(c.arg, DumpStateText())) Fail(c, "could not write \"" + Quoted(c.arg) + "\"");
                continue;
            case ScriptCommand::Op::ExpectLog:
                // Checked at once against the lines logged so far; it does not wait for one to
                // arrive, so a slow event needs a wait before it.
                if (!Seen(c.arg)) Fail(c, "expected a log line containing \"" + Quoted(c.arg) + "\"");
                continue;
            case ScriptCommand::Op::Quit:
                finished_ = true;
                return false;
        }
    }
    finished_ = true;
    return false;
}

}  // namespace dressup
