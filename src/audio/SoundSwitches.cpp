/*
 * Maps each group to its stored off flag, and removes live sounds when a switch goes off.
 */
#include "audio/SoundSwitches.h"

#include "audio/AudioController.h"
#include "platform/data/Prefs.h"

using namespace dressup;

namespace SoundSwitches {

namespace {
const char* KeyOf(StreamGroup group) { return group == StreamGroup::MUSIC ? kMusicOffKey : kEffectsOffKey; }
}  // namespace

bool IsOn(StreamGroup group) { return Prefs::GetInt(KeyOf(group)) == 0; }

void Set(StreamGroup group, bool on) {
    Prefs::SetInt(KeyOf(group), on ? 0 : 1);
    if (on) return;
    if (group == StreamGroup::MUSIC) {
        AudioController::Release(StreamGroup::MUSIC);
        return;
    }
    // FX and VOICE read the same key, so turning either off has to release both.
    AudioController::Release(StreamGroup::FX);
    AudioController::Release(StreamGroup::VOICE);
}

}  // namespace SoundSwitches
