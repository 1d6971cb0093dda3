/*
 * Asks for the video first, then puts the translated "loading" text on the offer panel. The two
 * objects are looked up separately, so a missing ManagerGoogle is logged and the text still
 * changes, while a missing panel is passed over silently.
 */
#include "ui/ButtonWatchRewardedVideo.h"

#include "localisation/TextTranslator.h"
#include "platform/core/Log.h"
#include "services/ManagerGoogle.h"
#include "ui/PanelRewardedVideo.h"

void ButtonWatchRewardedVideo::OnButton() {
    ButtonBase::OnButton();
    if (ManagerGoogle* ads = ManagerGoogle::instance.Get()) ads->ShowRewardBasedVideo();
    else dressup::Log::Error("ButtonWatchRewardedVideo: no ManagerGoogle, so no video is shown", this);
    // Said whether or not a video could be shown.
    if (PanelRewardedVideo* panel = PanelRewardedVideo::instance.Get()) panel->SetText(TextTranslator::Translate("loading"));
}
