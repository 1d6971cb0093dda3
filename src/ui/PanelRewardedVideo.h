// PanelRewardedVideo: the offer of coins for watching a rewarded video.
#pragma once

#include <string>

#include "platform/ui/UI.h"
#include "ui/PanelUIBase.h"

class PanelRewardedVideo : public PanelUIBase {
public:
    static inline dressup::Ref<PanelRewardedVideo> instance;
    // Set by OnCreate; empty when no object is named "TextMessage" or the last one so named has no
    // UIText.
    dressup::Ref<dressup::UIText> _textMessage;

    template <class V> void State(V& v) {
        PanelUIBase::State(v);
        v("_textMessage", _textMessage);
    }

    void OnCreate() override;
    void SetText(const std::string& message);

private:
    // The reference belongs to the class and outlives any one panel, so the hook sets it back to
    // null.
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
