// The engine's one start-up call: registers its component and resource types and installs its
// per-frame steps into the (fresh) engine. Tests call it after Engine::Reset().
#pragma once

namespace dressup {

// Component types and resource loaders of the engine (once per process is enough; repeating is harmless).
void RegisterPlatformTypes();
// Frame steps of the engine services (input sampling, collisions, draw list, audio clock...).
void InstallPlatform();

}  // namespace dressup
