// PanelUIGameEnded: the general game-ended window.
#pragma once

#include "ui/PanelUIBase.h"

class PanelUIGameEnded : public PanelUIBase {
public:
    // Set in AwakeOther, which the base OnCreate calls last, after the buttons and body are dealt
    // with.
    static inline dressup::Ref<PanelUIGameEnded> instance;

    void AwakeOther() override;
    void InitPanelObj() override;

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
