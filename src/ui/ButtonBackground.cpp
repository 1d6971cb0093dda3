/*
 * The base press runs first, so the press that buys the item also selects the background.
 */
#include "ui/ButtonBackground.h"

#include "ui/PricedButton.h"

void ButtonBackground::OnButton() {
    ButtonBase::OnButton();
    if (IsButtonPurchased(*this, "ButtonBackground")) OnBGSelect.Invoke(backgroundItem.Get());
}
