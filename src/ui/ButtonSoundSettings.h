// ButtonSoundSettings: the small settings button of the map. It opens (and closes) the sound
// panel only after it has been held down for `holdSeconds`, so a child tapping about does not
// switch the music off by accident; a fill over the button shows the hold running.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UI.h"

class ButtonSoundSettings : public dressup::Component {
public:
    // The panel with the switches, shown and hidden by a full hold.
    dressup::Ref<dressup::SceneObject> panel;
    // Fills from the bottom while the button is held (optional).
    dressup::Ref<dressup::UIImage> holdFill;
    // Seconds (real time) the button must be held.
    float holdSeconds = 1;

    template <class V> void Fields(V& v) {
        v("panel", panel);
        v("holdFill", holdFill);
        v("holdSeconds", holdSeconds);
    }
    template <class V> void State(V& v) {
        v("button", button_);
        v("held", held_);
        v("fired", fired_);
    }

    void OnCreate() override;
    void OnFrame() override;

private:
    dressup::Ref<dressup::UIButton> button_;
    float held_ = 0;
    // This hold has already acted; the finger must lift before the next one counts.
    bool fired_ = false;
};
