// ButtonUndo: takes back the last change of the visit (see UndoHistory).
#pragma once

#include "ui/ButtonBase.h"

class ButtonUndo : public ButtonBase {
public:
    void OnButton() override;
};
