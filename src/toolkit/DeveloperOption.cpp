#include "toolkit/DeveloperOption.h"

namespace DeveloperOption {
namespace {
// A run's command-line option, not class state: it outlives engine resets within the run.
bool g_on = false;
}  // namespace

bool IsOn() { return g_on; }
void Set(bool on) { g_on = on; }

}  // namespace DeveloperOption
