// ButtonDrawOK: keeps the colour chosen in the drawing mode.
#pragma once

#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonDrawOK : public ButtonBase {
public:
    using DelDrawOK = dressup::Event<ButtonDrawOK*>;
    static inline DelDrawOK OnDrawOK;

    void OnButton() override;
};
