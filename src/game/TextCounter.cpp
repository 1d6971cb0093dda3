/*
 * Shows a stored number in a caption. Creation looks up the text and animator on the same object,
 * start writes the current value, and later values arrive through SetText. The Count parameter
 * supplies the number's source and the translation key.
 */
#include "game/TextCounter.h"

#include "economy/MoneyController.h"
#include "game/ProgressController.h"
#include "localisation/TextTranslator.h"
#include "platform/core/Log.h"

using namespace dressup;

std::string CaptionWith(const std::string& key, const std::string& value) {
    std::string words = TextTranslator::Translate(key);
    const std::size_t at = words.find("{0}");
    if (at == std::string::npos) return words + value;
    // Replaces only the first "{0}", three characters long: "Level {0}!" with "7" gives "Level
    // 7!".
    return words.replace(at, 3, value);
}

int LevelCount::Value() { return ProgressController::CurrentLevel(); }

int MoneyCount::Value() { return MoneyController::Money(); }

template <class Count>
void TextCounter<Count>::OnCreate() {
    instance = this;
    text = GetComponent<UIText>();
    anim = GetComponent<Animator>();
    if (!text) Log::Error(std::string(Count::kName) + ": no UIText on this object", this);
}

template <class Count>
void TextCounter<Count>::OnStart() {
    SetText(std::to_string(Count::Value()));
}

template <class Count>
void TextCounter<Count>::SetText(const std::string& _text) {
    if (text) text->text = *Count::kKey ? CaptionWith(Count::kKey, _text) : _text;
    if (anim) anim->SetTrigger("Trigger");
}

// The template bodies are visible only in this source, so a new kind needs its own instantiation
// here.
template class TextCounter<LevelCount>;
template class TextCounter<MoneyCount>;
