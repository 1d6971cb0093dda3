// The screen fade: frame routines that cover the whole screen with a black overlay ("AutoFade",
// on its own overlay canvas "CanvasFade", "UI" layer, order 10000) and fade it in or out by at
// most 220 alpha steps (of 255) per second. While the overlay is active it hides the scene and
// catches the pointer. Start them on a component: owner.StartRoutine(StaticParams::AutoFadeOn()).
#pragma once

#include <string>

#include "platform/routine/Routine.h"

namespace StaticParams {

// Alpha steps (0..255) per second of the fade.
inline constexpr float kFadeSpeed = 220.0f;

// A new overlay fades in to opaque, then goes inactive.
dressup::Routine AutoFadeOn();
// A new overlay fades in; then the interstitial is asked for (when needAds), the overlay goes
// inactive and the scene `_scene` is loaded.
dressup::Routine AutoFade(std::string _scene, bool needAds);
// A new opaque overlay fades out, then goes inactive.
dressup::Routine AutoFadeOff();
// The existing overlay named "AutoFade" (the first found) is made opaque and fades out.
dressup::Routine AutoFade();

}  // namespace StaticParams
