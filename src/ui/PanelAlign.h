// PanelAlign: a sliding panel. Placeholder with only the state, the slot and the channel that the
// panel registry, the drawing mode and the finger tutorial use; the panels' owner completes it
// (the slide itself). Here a shown panel counts as arrived after the frame's updates.
#pragma once

#include <cstdint>

#include "character/DecType.h"
#include "platform/core/Component.h"
#include "platform/event/Event.h"

class PanelAlign : public dressup::Component {
public:
    enum class PanelState : std::int32_t { hide = 0, show = 1, shownNow = 2, hiddenNow = 3 };
    using DelShowPanel = dressup::Event<PanelAlign*>;

    static inline DelShowPanel OnShownPanel;

    DecType curDecType = DecType::NONE;
    PanelState currentPanelState = PanelState::hide;
    bool isNeverHide = false;

    template <class V> void Fields(V& v) {
        v("curDecType", curDecType);
        v("currentPanelState", currentPanelState);
        v("isNeverHide", isNeverHide);
    }

    void ShowPanel() { currentPanelState = PanelState::show; }
    void HidePanel() { currentPanelState = PanelState::hide; }
    void OnAfterFrame() override {
        if (currentPanelState == PanelState::show) {
            currentPanelState = PanelState::shownNow;
            OnShownPanel.Invoke(this);
        } else if (currentPanelState == PanelState::hide) {
            currentPanelState = PanelState::hiddenNow;
        }
    }
};
