// Play scripts: replayable input for headless runs, end-to-end tests, demos and bug reports.
//
//   wait 60                 # advance 60 frames
//   press Dress_1           # pointer down at the screen point of the object so named (1 frame)
//   drag Slot_BodyDress 20  # move the held pointer there over 20 frames
//   release                 # pointer up (1 frame)
//   click ButtonNextLevel   # press and release on it (2 frames)
//   tap ButtonNextLevel     # press and release on it within one frame (1 frame)
//   click? ButtonClose      # the same input, for a step that may miss on purpose
//   key Q                   # press and release a key (1 frame)
//   screenshot out.png      # the last drawn frame (needs --offscreen)
//   dump state.json         # every object: name, path, active, transform, components, fields
//   expect-log "Saved!"     # fail unless a log line so far contains the text
//   quit
//
// A press, click, tap or drag whose object a child could not reach there fails the run with one
// line saying why: not found, inactive, off screen, or covered by the object that would take the
// press instead (the interface's ray cast, then the topmost collider). The input is delivered all
// the same. The `?` forms (press?, click?, tap?, drag?) never fail the run.
//
// Names and texts with blanks go in double quotes. Exit codes of a run: 0 when the script ran
// and every expectation held, 1 when one failed, 2 for a bad script (with the line number).
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace dressup {

struct ScriptCommand {
    enum class Op { Wait, Press, Drag, Release, Click, Tap, Key, Screenshot, Dump, ExpectLog, Quit };
    Op op = Op::Wait;
    std::string arg;  // object name, key, file or text
    int frames = 0;
    int line = 0;
    bool mayMiss = false;  // a `?` form: an unreachable object does not fail the run
};

class PlayScript {
public:
    PlayScript() = default;
    ~PlayScript();
    PlayScript(const PlayScript&) = delete;
    PlayScript& operator=(const PlayScript&) = delete;

    // Parses a script; on a bad line returns false with "line N: ..." in `error`.
    bool Parse(const std::string& text, std::string& error);
    const std::vector<ScriptCommand>& commands() const { return commands_; }

    // Called by the runner before every frame: carries out commands that take no frame and sets
    // up the input of the coming frame. False when the script has ended (quit or no more lines).
    bool BeforeFrame();
    bool finished() const { return finished_; }
    // 0 so far, or 1 after a failed expectation or an object out of reach.
    int result() const { return result_; }

    // How screenshots are taken (the back end); unset: screenshot fails with a log line.
    std::function<bool(const std::string& path)> screenshot;

private:
    bool Fail(const ScriptCommand& c, const std::string& message);
    void WatchLog();
    void Match(const std::string& line);
    bool Seen(const std::string& text);
    bool AimAt(const ScriptCommand& c, Vector2& out);

    std::vector<ScriptCommand> commands_;
    std::size_t next_ = 0;
    // The command in progress over several frames.
    int framesLeft_ = 0;
    ScriptCommand::Op active_ = ScriptCommand::Op::Wait;
    Vector2 pointer_, dragFrom_, dragTo_;
    int dragTotal_ = 0;
    bool releaseNext_ = false;
    Ref<SceneObject> held_;  // what the last press aimed at, until the pointer is up
    int keyUp_ = -1;
    bool finished_ = false;
    int result_ = 0;
    // Each expect-log text and whether a line has held it yet (lines may come from any thread).
    std::mutex expectedMutex_;
    std::map<std::string, bool> expected_;
    int sink_ = 0;
};

}  // namespace dressup
