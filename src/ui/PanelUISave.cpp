/*
 * Raises its event right after the base class has started the show or hide, before the hide delay
 * ends.
 */
#include "ui/PanelUISave.h"

void PanelUISave::AwakeOther() { instance = this; }

void PanelUISave::InitPanelObj() { PanelUIBase::InitPanelObj(); }

void PanelUISave::ShowHide(bool _show) {
    PanelUIBase::ShowHide(_show);
    OnPanelShowHide.Invoke(_show);
}
