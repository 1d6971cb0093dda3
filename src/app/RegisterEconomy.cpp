// Component types of src/economy/ (coin wallet, priced items, bonus target).
#include "app/Registry.h"
#include "economy/Bot2dMovement.h"
#include "economy/ButtonAddMoney.h"
#include "economy/ButtonPurchase.h"
#include "economy/ChargeableCommonHolder.h"
#include "economy/ChargeableGO.h"
#include "economy/ChargeableUI.h"
#include "economy/CoinShower.h"
#include "economy/MoneyController.h"
#include "economy/Superchance.h"
#include "economy/SuperchanceAnim.h"
#include "economy/SuperchanceMovement.h"
#include "platform/scene/SceneData.h"

namespace dressup {

// RegisterGameTypes runs this list after the character types and before the drawing types. The
// string is given separately from the class, so renaming a class in C++ leaves its registered name
// as it was unless the string is edited too.
void RegisterEconomyTypes() {
    // The wallet also has a start-up side: InstallGame hooks
    // MoneyController::PayRewardsFromStartup to run before the first scene, apart from this
    // registration.
    ComponentRegistry::Register<MoneyController>("MoneyController");
    ComponentRegistry::Register<CoinShower>("CoinShower");
    ComponentRegistry::Register<ChargeableGO>("ChargeableGO");
    ComponentRegistry::Register<ChargeableUI>("ChargeableUI");
    ComponentRegistry::Register<ChargeableCommonHolder>("ChargeableCommonHolder");
    ComponentRegistry::Register<ButtonPurchase>("ButtonPurchase");
    ComponentRegistry::Register<ButtonAddMoney>("ButtonAddMoney");
    ComponentRegistry::Register<Superchance>("Superchance");
    ComponentRegistry::Register<SuperchanceAnim>("SuperchanceAnim");
    ComponentRegistry::Register<Bot2dMovement>("Bot2dMovement");
    ComponentRegistry::Register<SuperchanceMovement>("SuperchanceMovement");
}

}  // namespace dressup
