// ButtonLook: a hanger of the wardrobe; puts its look on. Its child "Chosen" (the green hanger)
// shows while its look is the chosen one.
#pragma once

#include "platform/core/Ref.h"
#include "ui/ButtonBase.h"

class ButtonLook : public ButtonBase {
public:
    // 1..3.
    int look = 1;
    template <class V> void Fields(V& v) { v("look", look); }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnButton() override;

private:
    void ShowChosen(int chosen);
    dressup::Ref<dressup::SceneObject> chosen_;
};
