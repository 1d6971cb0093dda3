// Component types of src/toolkit/ (tweens, fade, shared extensions).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "toolkit/ColorLimit.h"
#include "toolkit/Markers.h"
#include "toolkit/TransformItem.h"

namespace dressup {

// Enters the shared helper components into the scene data registry by text key. A new toolkit
// component that scene or template data names needs its own line here.
void RegisterToolkitTypes() {
    ComponentRegistry::Register<Entity>("Entity");
    ComponentRegistry::Register<EntityParams>("EntityParams");
    ComponentRegistry::Register<Buffer>("Buffer");
    ComponentRegistry::Register<ColorLimit>("ColorLimit");
    ComponentRegistry::Register<TransformItem>("TransformItem");
}

}  // namespace dressup
