// TutorialController: decides when the finger hints of a game scene appear. One second after the
// scene starts it taps on one of the suggested spots; the first time a clothing panel has slid in
// while the character's matching slot is on screen, it shows how to drag an item there.
#pragma once

#include <vector>

#include "character/Character.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

class PanelAlign;

class TutorialController : public dressup::Component {
public:
    // The spots a tap hint may be shown on.
    std::vector<dressup::Ref<dressup::Transform>> list_Chances;
    // The drag hint has been shown.
    bool isShownOnPanel = false;
    // The dressable character of the scene.
    dressup::Ref<::Character> Character;

    template <class V> void Fields(V& v) {
        v("list_Chances", list_Chances);
        v("isShownOnPanel", isShownOnPanel);
        v("Character", Character);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    dressup::Routine IeShowTap();
    void PanelAlign_OnShownPanel(PanelAlign* panelAlign);
};
