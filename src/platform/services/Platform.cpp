#include "platform/Platform.h"

#include "platform/data/Resources.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Input.h"

namespace dressup {

// Each engine module adds its own line below (declared in its module header).
void RegisterPlatformTypes() {
    RegisterDataResources();
    RegisterSceneResources();
    RegisterPhysicsComponents();
}

void InstallPlatform() {
    InputBackend::Install();
    SceneManager::Install();
    InstallPhysics();
}

}  // namespace dressup
