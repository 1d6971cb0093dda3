// ButtonDecTypeSelect: opens the panel of one clothing slot, once its priced item is bought.
// While that slot's panel is open (sliding in or shown) the button wears its chosen picture, so
// a child sees which strip is out.
#pragma once

#include "character/DecType.h"
#include "platform/event/Event.h"
#include "platform/render/Sprite.h"
#include "ui/ButtonBase.h"

class ButtonDecTypeSelect : public ButtonBase {
public:
    using DelButtonDecType = dressup::Event<DecType, ButtonBase*>;
    // (curDecType, this button), on a press when the Chargeable on this object is purchased.
    static inline DelButtonDecType OnButtonDecTypeSelect;

    // The slot whose panel the button opens.
    DecType curDecType = DecType::Hair;
    // The picture while the slot's panel is open; none keeps the button's own picture.
    const dressup::Sprite* spriteOn = nullptr;
    template <class V> void Fields(V& v) {
        v("curDecType", curDecType);
        v("spriteOn", spriteOn);
    }
    // Dumps only.
    template <class V> void State(V& v) {
        ButtonBase::State(v);
        v("isHighlighted", isHighlighted);
    }

    void OnCreate() override;
    void OnAfterFrame() override;
    void OnButton() override;

    bool highlighted() const { return isHighlighted; }

private:
    const dressup::Sprite* spriteOff_ = nullptr;
    bool isHighlighted = false;
};
