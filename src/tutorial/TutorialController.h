// TutorialController: decides when the finger hints of a game scene appear. The first time a
// clothing panel has slid in while the character's matching slot is on screen, it shows how to
// drag an item there. One second after the scene starts it taps on one of the suggested spots;
// on a first visit (no outfit of the character saved yet) dressing comes first: it opens the first
// category's strip unless the child has opened one, and the tap waits for the drag hint to end.
#pragma once

#include <vector>

#include "character/Character.h"
#include "character/DecType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/routine/Routine.h"

class FingerTutorialObj;
class PanelAlign;

class TutorialController : public dressup::Component {
public:
    // The spots a tap hint may be shown on.
    std::vector<dressup::Ref<dressup::Transform>> list_Chances;
    // The drag hint has been shown.
    bool isShownOnPanel = false;
    // The dressable character of the scene.
    dressup::Ref<::Character> Character;
    // The category a first visit opens.
    DecType firstDecType = DecType::Hair;

    template <class V> void Fields(V& v) {
        v("list_Chances", list_Chances);
        v("isShownOnPanel", isShownOnPanel);
        v("Character", Character);
        v("firstDecType", firstDecType);
    }
    // Dumps only.
    template <class V> void State(V& v) { v("dragHint", dragHint); }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    dressup::Routine IeShowTap();
    // The drag hint while it plays.
    dressup::Ref<FingerTutorialObj> dragHint;
    void PanelAlign_OnShownPanel(PanelAlign* panelAlign);
};
