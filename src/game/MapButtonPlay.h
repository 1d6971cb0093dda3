// MapButtonPlay: a play button of the level map. It opens its game scene through the loader once
// the player has reached its level; until then its caption names the level needed.
#pragma once

#include "game/Scenes.h"
#include "ui/ButtonBase.h"

class MapButtonPlay : public ButtonBase {
public:
    Scenes targetScene = Scenes::Game_Character1;
    // The level that must have been reached.
    int targetLevel = 0;

    template <class V> void Fields(V& v) {
        v("targetScene", targetScene);
        v("targetLevel", targetLevel);
    }

    void OnStart() override;
    void OnButton() override;
};
