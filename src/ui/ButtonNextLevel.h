// ButtonNextLevel: announces that the player moves on to the next level.
#pragma once

#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonNextLevel : public ButtonBase {
public:
    using DelNext = dressup::Event<>;
    // Every press, whether anyone listens or not.
    static inline DelNext OnNext;

    void OnButton() override;
};
