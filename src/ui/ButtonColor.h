// ButtonColor: a pencil of the drawing mode. Its "Drawable" images show its colour; a press
// announces the colour. Its animator's boolean "show" draws it raised or lowered.
#pragma once

#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/render/Animator.h"
#include "platform/ui/UI.h"
#include "ui/ButtonBase.h"

class ButtonColor : public ButtonBase {
public:
    using DelColorSelected = dressup::Event<dressup::Color, ButtonColor*>;
    // (colour, the pencil) on every press.
    static inline DelColorSelected OnColorSelected;

    dressup::Color color = dressup::Color::White();
    // The images of the descendants whose names contain "Drawable"; filled on creation.
    std::vector<dressup::Ref<dressup::UIImage>> list_imagePencil;

    template <class V> void Fields(V& v) { v("color", color); }
    // Dumps only: both are taken on creation.
    template <class V> void State(V& v) {
        ButtonBase::State(v);
        v("_anim", _anim);
        v("list_imagePencil", list_imagePencil);
    }

    void OnCreate() override;
    void OnButton() override;
    // Raised (true) or lowered (false).
    void SetEnabled(bool _enabled);

private:
    dressup::Ref<dressup::Animator> _anim;
};
