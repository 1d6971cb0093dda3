// Component types of src/services/ (ads and analytics).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "services/ManagerAnalytics.h"
#include "services/ManagerGoogle.h"

namespace dressup {

void RegisterServicesTypes() {
    ComponentRegistry::Register<ManagerAnalytics>("ManagerAnalytics");
    ComponentRegistry::Register<ManagerGoogle>("ManagerGoogle");
}

}  // namespace dressup
