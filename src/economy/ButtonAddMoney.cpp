/*
 * Opens the rewarded video panel with an offer of three times the lowest unpaid price, so a
 * cheapest item of 50 coins gives 150. Without a holder the panel still opens, offering 0; without
 * a panel only the error is logged.
 */
#include "economy/ButtonAddMoney.h"

#include "economy/ChargeableCommonHolder.h"
#include "economy/MoneyController.h"
#include "platform/core/Log.h"
#include "ui/PanelRewardedVideo.h"

using namespace dressup;

void ButtonAddMoney::OnButton() {
    const ChargeableCommonHolder* holder = ChargeableCommonHolder::instance.Get();
    const int offer = holder ? 3 * holder->GetLowestPrice() : 0;
    if (!holder) Log::Error("ButtonAddMoney: no ChargeableCommonHolder in the scene, so the offer is 0 coins", this);
    ButtonBase::OnButton();
    PanelRewardedVideo* panel = PanelRewardedVideo::instance.Get();
    if (!panel) {
        Log::Error("ButtonAddMoney: no PanelRewardedVideo in the scene, so no offer is shown", this);
        return;
    }
    panel->ShowHide(true);
    panel->SetText(MoneyController::OfferText(offer));
}
