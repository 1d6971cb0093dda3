/*
 * Announces the slot after the base press, so a purchase made by that press counts.
 */
#include "ui/ButtonDecTypeSelect.h"

#include "ui/PricedButton.h"

void ButtonDecTypeSelect::OnButton() {
    ButtonBase::OnButton();
    if (IsButtonPurchased(*this, "ButtonDecTypeSelect")) OnButtonDecTypeSelect.Invoke(curDecType, this);
}
