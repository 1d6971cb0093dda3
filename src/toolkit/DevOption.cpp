#include "toolkit/DevOption.h"

namespace StaticParams {
namespace {
// A run's command-line option, not class state: it outlives engine resets within the run.
bool g_developerOption = false;
}  // namespace

bool DeveloperOption() { return g_developerOption; }
void SetDeveloperOption(bool on) { g_developerOption = on; }

}  // namespace StaticParams
