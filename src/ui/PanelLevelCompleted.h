// PanelLevelCompleted: the level-complete window with the level number and the level's coins.
// Its ribbon ("TextTitle") says "Well done!" (`level_Complete`) in the player's language.
#pragma once

#include <string>

#include "platform/ui/UI.h"
#include "ui/PanelUIBase.h"

class PanelLevelCompleted : public PanelUIBase {
public:
    static inline dressup::Ref<PanelLevelCompleted> instance;
    dressup::Ref<dressup::UIText> TextLevel;
    dressup::Ref<dressup::UIText> TextCoinsCollected;
    dressup::Ref<dressup::UIText> TextTitle;

    template <class V> void State(V& v) {
        PanelUIBase::State(v);
        v("TextLevel", TextLevel);
        v("TextCoinsCollected", TextCoinsCollected);
        v("TextTitle", TextTitle);
    }

    void OnCreate() override;
    // Writes the ribbon's text each time the window is shown (the language may have changed).
    void ShowHide(bool _show) override;
    // Both return the panel, so the texts are set in one expression.
    PanelLevelCompleted* SetTextLevel(const std::string& text);
    PanelLevelCompleted* SetTextCoinsCollected(const std::string& text);

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
