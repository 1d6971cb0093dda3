// Progressbar: the level's countdown as a bar that fills by horizontal scale.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Ref.h"
#include "platform/ui/UI.h"

class Progressbar : public dressup::Component {
public:
    static inline dressup::Ref<Progressbar> instance;
    // The bar: the descendant named "ImageProgressbar" (the last one found).
    dressup::Ref<dressup::UIImage> imageProgressbar;

    template <class V> void Fields(V&) {}
    template <class V> void State(V& v) { v("imageProgressbar", imageProgressbar); }
    void OnCreate() override;
    // The fraction, clamped to 0..1, becomes the bar's x scale.
    void SetProgress(float fraction);

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
