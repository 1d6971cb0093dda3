// The dressup program: command line, start-up hooks, the list of component types.
//
// A run is started, stepped one frame at a time and finished, so the same program runs under a
// blocking loop (RunApp) or a browser's animation callback:
//   int code = 0;
//   auto session = StartApp(argc, argv, code);
//   if (!session) return code;
//   while (StepApp(*session)) {}
//   return FinishApp(std::move(session));
#pragma once

#include <memory>

namespace dressup {

// One run of the program: its options, play script, log file and frame loop.
class AppSession {
public:
    struct State;
    explicit AppSession(std::unique_ptr<State> state);
    ~AppSession();
    State& state() { return *state_; }

private:
    std::unique_ptr<State> state_;
};

// Reads the command line and starts the run. Null when the run should end at once (--help, a
// bad option or script, no scene, no display), with the exit status in `exitCode`.
std::unique_ptr<AppSession> StartApp(int argc, char** argv, int& exitCode);
// Runs one frame; false when the run should end (no frame was run then).
bool StepApp(AppSession& session);
// Quits the run (OnQuit, preferences saved, back end closed); returns the exit status.
int FinishApp(std::unique_ptr<AppSession> session);

// Runs the program with its command line to the end; returns the process exit code.
int RunApp(int argc, char** argv);

}  // namespace dressup
