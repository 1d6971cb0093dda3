// The dressup program: command line, start-up hooks, the list of component types.
#pragma once

namespace dressup {

// Runs the program with its command line; returns the process exit code.
int RunApp(int argc, char** argv);

}  // namespace dressup
