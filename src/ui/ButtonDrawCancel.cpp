/*
 * Announces the cancel after the click; the listeners do the restoring.
 */
#include "ui/ButtonDrawCancel.h"

void ButtonDrawCancel::OnButton() {
    ButtonBase::OnButton();
    OnDrawCancel.Invoke(this);
}
