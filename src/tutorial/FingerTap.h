// FingerTap: a hint that taps on a spot, one tap per pass.
#pragma once

#include "tutorial/FingerTutorialObj.h"

class FingerTap : public FingerTutorialObj {
protected:
    dressup::Routine IePlay() override;
};
