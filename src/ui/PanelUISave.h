// PanelUISave: the general save window; it announces every show and hide.
#pragma once

#include "ui/PanelUIBase.h"

class PanelUISave : public PanelUIBase {
public:
    using PanelShowHide = dressup::Event<bool>;  // (_enabled)
    static inline dressup::Ref<PanelUISave> instance;
    static inline PanelShowHide OnPanelShowHide;

    void AwakeOther() override;
    void InitPanelObj() override;
    void ShowHide(bool _show) override;

private:
    static inline dressup::ResetHook resetClassState_{[] {
        instance = nullptr;
        OnPanelShowHide.Clear();
    }};
};
