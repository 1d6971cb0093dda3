// ButtonNextLevel: announces that the player moves on to the next level.
#pragma once

#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonNextLevel : public ButtonBase {
public:
    using DelNext = dressup::Event<>;
    // Once per showing of the button, whether anyone listens or not.
    static inline DelNext OnNext;

    void OnEnable() override;
    // A second press before the button is shown again is ignored: the level-complete panel
    // stays on screen, clickable, for its hide delay, and a quick double tap raised the level twice.
    void OnButton() override;

private:
    // Set by the press that announced; cleared when the panel shows the button again.
    bool pressed_ = false;
};
