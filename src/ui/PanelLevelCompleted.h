// PanelLevelCompleted: the level-complete window with the level number and the level's coins.
#pragma once

#include <string>

#include "platform/ui/UI.h"
#include "ui/PanelUIBase.h"

class PanelLevelCompleted : public PanelUIBase {
public:
    static inline dressup::Ref<PanelLevelCompleted> instance;
    dressup::Ref<dressup::UIText> TextLevel;
    dressup::Ref<dressup::UIText> TextCoinsCollected;

    template <class V> void State(V& v) {
        PanelUIBase::State(v);
        v("TextLevel", TextLevel);
        v("TextCoinsCollected", TextCoinsCollected);
    }

    void OnCreate() override;
    // Both return the panel, so the texts are set in one expression.
    PanelLevelCompleted* SetTextLevel(const std::string& text);
    PanelLevelCompleted* SetTextCoinsCollected(const std::string& text);

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
