/*
 * Each press flips its group's switch in SoundSwitches, and enabling or pressing the button
 * redraws the off mark from there.
 */
#include "ui/ButtonSoundSwitch.h"

#include "audio/SoundSwitches.h"

void ButtonSoundSwitch::OnEnable() { ShowState(); }

void ButtonSoundSwitch::OnButton() {
    ButtonBase::OnButton();
    SoundSwitches::Set(group, !SoundSwitches::IsOn(group));
    ShowState();
}

void ButtonSoundSwitch::ShowState() {
    if (offMark) offMark->SetActive(!SoundSwitches::IsOn(group));
}
