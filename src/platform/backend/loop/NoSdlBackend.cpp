#include "platform/backend/Backend.h"

// Builds without the SDL back end (-DDRESSUP_SDL=OFF) run headless only.
#ifndef DRESSUP_HAVE_SDL
namespace dressup {
std::unique_ptr<Backend> CreateSdlBackend() { return nullptr; }
}  // namespace dressup
#endif
