// TextCounter: a caption showing one stored number (the level reached, the coin balance),
// pulsed on every change. TextLevel and TextMoney are the two kinds; they differ only in where
// the number comes from and in the translated words around it.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/ui/UI.h"

// The translated text of `key` with `value` in it: at "{0}" when the text has one, else after it
// (a language may put the number first, last or in the middle).
std::string CaptionWith(const std::string& key, const std::string& value);

// Where each kind reads its number and which words go around it.
struct LevelCount {
    static constexpr const char* kName = "TextLevel";
    static constexpr const char* kKey = "level_Label";
    static int Value();
};
struct MoneyCount {
    static constexpr const char* kName = "TextMoney";
    static constexpr const char* kKey = "";  // the bare number beside the coin
    static int Value();
};

template <class Count>
class TextCounter : public dressup::Component {
public:
    static inline dressup::Ref<TextCounter> instance;
    dressup::Ref<dressup::UIText> text;
    dressup::Ref<dressup::Animator> anim;

    template <class V> void Fields(V&) {}
    // Dumps only: both are taken on creation.
    template <class V> void State(V& v) {
        v("text", text);
        v("anim", anim);
    }
    void OnCreate() override;
    void OnStart() override;
    // The number as text; shown with the kind's words and pulsed.
    void SetText(const std::string& _text);

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};

using TextLevel = TextCounter<LevelCount>;
using TextMoney = TextCounter<MoneyCount>;

extern template class TextCounter<LevelCount>;
extern template class TextCounter<MoneyCount>;
