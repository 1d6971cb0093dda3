// MapDollTap: a tap on a character of the level map does what that character's play button does
// (opens the game, or shakes the locked button with its sound). Sits on a clear interface
// rectangle over the character, next to its UIButton.
#pragma once

#include "game/MapButtonPlay.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UI.h"

class MapDollTap : public dressup::Component {
public:
    dressup::Ref<MapButtonPlay> playButton;

    template <class V> void Fields(V& v) { v("playButton", playButton); }

    void OnCreate() override;
};
