// Component types of src/economy/ (coin wallet, priced items, bonus target).
#include "app/Registry.h"
#include "platform/scene/SceneData.h"

namespace dressup {

void RegisterEconomyTypes() {
}

}  // namespace dressup
