// ButtonSurprise: the dice; dresses the character in a surprise outfit of owned items.
#pragma once

#include "ui/ButtonBase.h"

class ButtonSurprise : public ButtonBase {
public:
    void OnButton() override;
};
