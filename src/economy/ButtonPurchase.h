// ButtonPurchase: the button on a coin badge; its press is a purchase attempt of the badge's item.
#pragma once

#include "ui/ButtonBase.h"

class ButtonPurchase : public ButtonBase {
public:
    template <class V> void Fields(V&) {}
};
