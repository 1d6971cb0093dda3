// ButtonShowBackgrounds: slides the background panel in.
#pragma once


#include "ui/ButtonBase.h"

class ButtonShowBackgrounds : public ButtonBase {
public:

    void OnButton() override;
};
