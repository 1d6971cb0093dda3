// SuperchanceAnim: plays the bonus target's animation at a speed that follows its spin.
#pragma once

#include "economy/Superchance.h"
#include "platform/render/Animator.h"

class SuperchanceAnim : public dressup::Component {
public:
    // Read in OnEnable only, so a new value takes effect at the next enable.
    dressup::Ref<Superchance> superchance;
    // Scales the reported factor: 1.5 with a factor of 2 sets "speed" to 3.
    float multiplyer = 1;

    template <class V> void Fields(V& v) {
        v("superchance", superchance);
        v("multiplyer", multiplyer);
    }
    template <class V> void State(V& v) {
        v("_anim", _anim);
        v("subscribed_", subscribed_);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Superchance_OnSpeedChange(float factor);
    dressup::Ref<dressup::Animator> _anim;
    // Source of the current subscription; null while disabled or when superchance was unset.
    dressup::Ref<Superchance> subscribed_;
};
