/*
 * Looks up the window's message text on creation; if it is missing, an error is logged and SetText
 * does nothing.
 */
#include "ui/PanelRewardedVideo.h"

#include "platform/core/Log.h"

using namespace dressup;

void PanelRewardedVideo::OnCreate() {
    PanelUIBase::OnCreate();
    instance = this;
    _textMessage = FindNamed<UIText>("TextMessage");
    if (!_textMessage) Log::Error("PanelRewardedVideo: no interface text named \"TextMessage\"", this);
}

void PanelRewardedVideo::SetText(const std::string& message) {
    if (_textMessage) _textMessage->text = message;
}
