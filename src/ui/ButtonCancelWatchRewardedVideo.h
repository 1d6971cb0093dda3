// ButtonCancelWatchRewardedVideo: closes the rewarded-video offer.
#pragma once


#include "ui/ButtonBase.h"

class ButtonCancelWatchRewardedVideo : public ButtonBase {
public:

    void OnButton() override;
};
