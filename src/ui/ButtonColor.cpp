/*
 * Tints its pencil images on creation, and on each press sends its colour and itself to the
 * OnColorSelected listeners.
 */
#include "ui/ButtonColor.h"

#include <string>

using namespace dressup;

void ButtonColor::OnCreate() {
    ButtonBase::OnCreate();
    _anim = GetComponent<Animator>();
    list_imagePencil.clear();
    for (UIImage* image : GetComponentsInChildren<UIImage>(true)) {
        // A case-sensitive substring test: "Drawable_2" is tinted, "drawable" is not.
        if (image->sceneObject().name.find("Drawable") == std::string::npos) continue;
        list_imagePencil.emplace_back(image);
        image->color = color;
    }
}

void ButtonColor::OnButton() {
    ButtonBase::OnButton();
    OnColorSelected.Invoke(color, this);
}

void ButtonColor::SetEnabled(bool _enabled) {
    if (_anim) _anim->SetBool("show", _enabled);
}
