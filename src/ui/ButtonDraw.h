// ButtonDraw: opens the drawing mode, once its priced item is bought.
#pragma once

#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonDraw : public ButtonBase {
public:
    using DelDraw = dressup::Event<ButtonDraw*>;
    // On a press when the Chargeable on this object is purchased.
    static inline DelDraw OnDrawBegin;

    void OnButton() override;
};
