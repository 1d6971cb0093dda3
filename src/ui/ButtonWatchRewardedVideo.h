// ButtonWatchRewardedVideo: shows a rewarded video (or asks for one) and says it is loading.
#pragma once


#include "ui/ButtonBase.h"

class ButtonWatchRewardedVideo : public ButtonBase {
public:

    void OnButton() override;
};
