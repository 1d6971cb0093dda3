// SoundSwitches: music and effects, each on or off, kept in the preferences so a parent's choice
// survives a restart. While a group is off no sound of it is made at all (AudioController::Play
// returns none), so a muted game carries no silent sound objects either.
#pragma once

#include "audio/StreamGroup.h"

namespace SoundSwitches {

// Preference keys; absent reads as 0, so a fresh data folder has every sound on.
inline constexpr const char* kMusicOffKey = "SoundMusicOff";
inline constexpr const char* kEffectsOffKey = "SoundEffectsOff";

// MUSIC follows the music switch, every other group the effects switch.
bool IsOn(StreamGroup group);
// Stores the switch; turning a group off also stops and removes its live sounds.
void Set(StreamGroup group, bool on);

}  // namespace SoundSwitches
