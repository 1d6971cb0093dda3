// ButtonTrash: takes off every worn item; each glides back to its panel.
#pragma once


#include "ui/ButtonBase.h"

class ButtonTrash : public ButtonBase {
public:

    void OnButton() override;
};
