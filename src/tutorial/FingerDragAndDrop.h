// FingerDragAndDrop: a hint that presses on one spot, travels to another and lifts, per pass.
#pragma once

#include "tutorial/FingerTutorialObj.h"

class FingerDragAndDrop : public FingerTutorialObj {
protected:
    dressup::Routine IePlay() override;
};
