// ButtonDrawCancel: leaves the drawing mode and brings the stored look back.
#pragma once

#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonDrawCancel : public ButtonBase {
public:
    using DelDrawCancel = dressup::Event<ButtonDrawCancel*>;
    static inline DelDrawCancel OnDrawCancel;

    void OnButton() override;
};
