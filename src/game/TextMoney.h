// TextMoney: the coin balance caption, pulsed on every change.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/render/Animator.h"
#include "platform/ui/UI.h"

class TextMoney : public dressup::Component {
public:
    static inline dressup::Ref<TextMoney> instance;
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
    void SetText(const std::string& _text);

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
