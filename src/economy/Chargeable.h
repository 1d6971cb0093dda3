// Chargeable: a coin-priced item or feature button. Placeholder with only what the level
// director, the game buttons and the drawing mode read; the economy completes it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/Prefs.h"
#include "platform/scene/SceneManager.h"

class Chargeable : public dressup::Component {
public:
    int price = 0;
    bool isPurchasedByDefault = false;

    template <class V> void Fields(V& v) {
        v("price", price);
        v("isPurchasedByDefault", isPurchasedByDefault);
    }

    // Free, or bought in this scene (flag key: scene name followed by the object's name).
    bool IsPurchased() const {
        return isPurchasedByDefault ||
               dressup::Prefs::GetInt(dressup::SceneManager::ActiveSceneName() + sceneObject().name) != 0;
    }
};
