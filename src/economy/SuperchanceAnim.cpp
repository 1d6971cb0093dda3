/*
 * Passes the speed changes of a Superchance on to an Animator. OnEnable subscribes, OnDisable
 * unsubscribes, and in between each event writes the scaled factor to the "speed" parameter.
 */
#include "economy/SuperchanceAnim.h"

#include "platform/core/Log.h"

using namespace dressup;

void SuperchanceAnim::OnCreate() {
    _anim = GetComponent<Animator>();
    if (!_anim) Log::Error("SuperchanceAnim: no Animator on this object", this);
}

void SuperchanceAnim::OnEnable() {
    // The source is remembered so that OnDisable unsubscribes from this same object even if
    // superchance is reassigned meanwhile.
    subscribed_ = superchance;
    if (subscribed_) subscribed_->OnSpeedChange.Add(this, &SuperchanceAnim::Superchance_OnSpeedChange);
    else Log::Error("SuperchanceAnim: superchance is not set, so the animation speed never changes", this);
}

void SuperchanceAnim::OnDisable() {
    if (subscribed_) subscribed_->OnSpeedChange.Remove(this, &SuperchanceAnim::Superchance_OnSpeedChange);
    subscribed_ = nullptr;
}

void SuperchanceAnim::Superchance_OnSpeedChange(float factor) {
    if (_anim) _anim->SetFloat("speed", multiplyer * factor);
}
