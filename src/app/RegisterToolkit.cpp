// Component types of src/toolkit/ (tweens, fade, shared extensions).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterToolkitTypes() {
}

}  // namespace dressup
