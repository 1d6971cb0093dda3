/*
 * Shows the balance once at start and again whenever SetText is called; the caller passes the
 * text, and a missing caption or animator is skipped.
 */
#include "game/TextMoney.h"

#include "economy/MoneyController.h"
#include "platform/core/Log.h"

using namespace dressup;

void TextMoney::OnCreate() {
    instance = this;
    text = GetComponent<UIText>();
    anim = GetComponent<Animator>();
    if (!text) Log::Error("TextMoney: no UIText on this object", this);
}

void TextMoney::OnStart() { SetText(std::to_string(MoneyController::Money())); }

void TextMoney::SetText(const std::string& _text) {
    if (text) text->text = _text;
    if (anim) anim->SetTrigger("Trigger");
}
