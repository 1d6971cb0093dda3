/*
 * Lets one press through per enabling; repeats return before the click sound.
 */
#include "ui/ButtonNextLevel.h"

void ButtonNextLevel::OnEnable() { pressed_ = false; }

void ButtonNextLevel::OnButton() {
    if (pressed_) return;
    pressed_ = true;
    ButtonBase::OnButton();
    OnNext.Invoke();
}
