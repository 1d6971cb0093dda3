#include "ui/ButtonNextLevel.h"

void ButtonNextLevel::OnButton() {
    ButtonBase::OnButton();
    OnNext.Invoke();
}
