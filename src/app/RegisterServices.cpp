// Component types of src/services/ (ads and analytics).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"
#include "services/ManagerAnalytics.h"

namespace dressup {

void RegisterServicesTypes() {
    ComponentRegistry::Register<ManagerAnalytics>("ManagerAnalytics");
}

}  // namespace dressup
