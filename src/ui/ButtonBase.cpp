#include "ui/ButtonBase.h"

#include "audio/AudioController.h"
#include "platform/core/Log.h"

using namespace dressup;

void ButtonBase::OnCreate() {
    button = GetComponent<UIButton>();
    if (!button) {
        Log::Error("ButtonBase: no UIButton on this object, so it cannot be pressed", this);
        return;
    }
    // Tied to this component's life, so a destroyed button never hears a click.
    button->onClick.Add(*this, [this] { OnButton(); });
}

void ButtonBase::OnButton() {
    AudioController::Play("btn_1").Group(StreamGroup::FX).Start();
    OnButtonClick.Invoke(*this);
}
