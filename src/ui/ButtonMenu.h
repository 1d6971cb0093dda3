// ButtonMenu: loads the level map at once, without fade or loading screen.
#pragma once


#include "ui/ButtonBase.h"

class ButtonMenu : public ButtonBase {
public:

    void OnButton() override;
};
