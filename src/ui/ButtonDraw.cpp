/*
 * Checks the purchase after the base press, so the buying press also starts drawing.
 */
#include "ui/ButtonDraw.h"

#include "ui/PricedButton.h"

void ButtonDraw::OnButton() {
    ButtonBase::OnButton();
    if (IsButtonPurchased(*this, "ButtonDraw")) OnDrawBegin.Invoke(this);
}
