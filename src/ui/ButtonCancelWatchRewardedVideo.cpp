/*
 * Plays the click, then hides the rewarded-video panel if there is one.
 */
#include "ui/ButtonCancelWatchRewardedVideo.h"

#include "ui/PanelRewardedVideo.h"

void ButtonCancelWatchRewardedVideo::OnButton() {
    ButtonBase::OnButton();
    if (PanelRewardedVideo* panel = PanelRewardedVideo::instance.Get()) panel->ShowHide(false);
}
