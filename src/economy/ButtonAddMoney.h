// ButtonAddMoney: opens the offer of coins for a rewarded video.
#pragma once

#include "ui/ButtonBase.h"

class ButtonAddMoney : public ButtonBase {
public:
    template <class V> void Fields(V&) {}
    void OnButton() override;
};
