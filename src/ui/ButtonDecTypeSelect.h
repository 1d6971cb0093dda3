// ButtonDecTypeSelect: opens the panel of one clothing slot, once its priced item is bought.
#pragma once

#include "character/DecType.h"
#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonDecTypeSelect : public ButtonBase {
public:
    using DelButtonDecType = dressup::Event<DecType, ButtonBase*>;
    // (curDecType, this button), on a press when the Chargeable on this object is purchased.
    static inline DelButtonDecType OnButtonDecTypeSelect;

    // The slot whose panel the button opens.
    DecType curDecType = DecType::Hair;
    template <class V> void Fields(V& v) { v("curDecType", curDecType); }

    void OnButton() override;
};
