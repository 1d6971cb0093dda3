// ButtonBackground: selects a background, once its priced item is bought.
#pragma once

#include "camera/BackgroundItem.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "ui/ButtonBase.h"

class ButtonBackground : public ButtonBase {
public:
    using DelAction = dressup::Event<BackgroundItem*>;
    // The background, on a press when the Chargeable on this object is purchased.
    static inline DelAction OnBGSelect;

    dressup::Ref<BackgroundItem> backgroundItem;
    template <class V> void Fields(V& v) { v("backgroundItem", backgroundItem); }

    void OnButton() override;
};
