/*
 * Opens or closes the sound panel after the button has been held long enough, with holdFill
 * showing the progress. Everything is polled in OnFrame; there is no click handler.
 */
#include "ui/ButtonSoundSettings.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

void ButtonSoundSettings::OnCreate() {
    button_ = GetComponent<UIButton>();
    if (!button_) Log::Error("ButtonSoundSettings: no UIButton on this object, so it cannot be held", this);
    if (holdFill) holdFill->fillAmount = 0;
}

void ButtonSoundSettings::OnFrame() {
    if (!button_ || !button_->isPressed()) {
        held_ = 0;
        // Only a release rearms the button, so one long hold toggles the panel once.
        fired_ = false;
        if (holdFill) holdFill->fillAmount = 0;
        return;
    }
    if (fired_) return;
    // Real time: a developer's time scale must not make the hold shorter.
    held_ += Time::unscaledDeltaTime();
    // A negative time counts as zero, which fires on the first pressed frame.
    const float need = std::max(holdSeconds, 0.0f);
    // Held for 0.5 of 2 seconds, the fill shows 0.25.
    if (holdFill) holdFill->fillAmount = need > 0 ? std::min(held_ / need, 1.0f) : 1.0f;
    if (held_ < need) return;
    fired_ = true;
    if (holdFill) holdFill->fillAmount = 0;
    AudioController::Play("btn_1").Start();
    if (!panel) {
        Log::Error("ButtonSoundSettings: no sound panel to open", this);
        return;
    }
    panel->SetActive(!panel->activeSelf());
}
