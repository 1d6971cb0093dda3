// MapButtonPlay: a play button of the level map. It opens its game scene through the loader once
// the player has reached its level. Until then it shows the padlock picture, a row of stars (one
// per level needed, the reached ones gold) counts the way there, its caption names the level, and
// a press shakes the button with the "locked" sound instead of doing nothing a child can see.
#pragma once

#include <vector>

#include "game/Scenes.h"
#include "platform/core/Ref.h"
#include "platform/render/Sprite.h"
#include "platform/routine/Routine.h"
#include "platform/ui/UI.h"
#include "ui/ButtonBase.h"

class MapButtonPlay : public ButtonBase {
public:
    Scenes targetScene = Scenes::Game_Character1;
    // The level that must have been reached.
    int targetLevel = 0;
    // Shown while locked: the padlock picture (none keeps the button's own) and the row of stars
    // (one image per level needed).
    const dressup::Sprite* spriteLocked = nullptr;
    std::vector<dressup::Ref<dressup::UIImage>> list_stars;

    template <class V> void Fields(V& v) {
        v("targetScene", targetScene);
        v("targetLevel", targetLevel);
        v("spriteLocked", spriteLocked);
        v("list_stars", list_stars);
    }
    // Dumps only.
    template <class V> void State(V& v) {
        ButtonBase::State(v);
        v("ieShake", static_cast<bool>(ieShake));
    }

    void OnStart() override;
    void OnButton() override;
    bool IsLocked() const;

private:
    dressup::Routine IeShake();
    dressup::RoutineHandle ieShake;
};
