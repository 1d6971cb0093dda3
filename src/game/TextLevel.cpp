/*
 * Shows the level number and fires the animation trigger with each new text.
 */
#include "game/TextLevel.h"

#include "game/ProgressController.h"
#include "platform/core/Log.h"

using namespace dressup;

void TextLevel::OnCreate() {
    instance = this;
    text = GetComponent<UIText>();
    anim = GetComponent<Animator>();
    if (!text) Log::Error("TextLevel: no UIText on this object", this);
}

// Covers the time before the first SetTimer, which calls SetText again.
void TextLevel::OnStart() { SetText(std::to_string(ProgressController::CurrentLevel())); }

void TextLevel::SetText(const std::string& _text) {
    if (text) text->text = "Level: " + _text;
    if (anim) anim->SetTrigger("Trigger");
}
