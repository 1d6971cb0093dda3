// ButtonBase: every push button of the interface. It listens to the UIButton on its own object;
// each press plays the click and announces the press on OnButtonClick, and only then does a
// subclass act (its OnButton override runs ButtonBase::OnButton first). A priced item listening
// on OnButtonClick therefore buys before the subclass checks whether the item is bought.
#pragma once

#include "platform/core/Component.h"
#include "platform/event/Event.h"
#include "platform/ui/UI.h"

class ButtonBase : public dressup::Component {
public:
    // Handler of OnButtonClick: takes the pressed button.
    using DelButton = void(ButtonBase& buttonBase);

    // The push button on the same object, found on creation.
    dressup::Ref<dressup::UIButton> button;
    // Each press of this button, before the subclass's action.
    dressup::Event<ButtonBase&> OnButtonClick;

    // Dumps only; the channel is shown as how many handlers it has.
    template <class V> void State(V& v) {
        v("button", button);
        v("OnButtonClick", OnButtonClick.size());
    }

    // Subclasses that override it run this first.
    void OnCreate() override;
    // The press; subclasses run this base step first. Calling it directly is the same as a press.
    virtual void OnButton();
};
