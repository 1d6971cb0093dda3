/*
 * Announces the confirmation after the click; the listeners do the keeping.
 */
#include "ui/ButtonDrawOK.h"

void ButtonDrawOK::OnButton() {
    ButtonBase::OnButton();
    OnDrawOK.Invoke(this);
}
