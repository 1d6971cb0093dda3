// ColorLimit: per-sprite limits that the tween component's colour fades respect.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ColorLimit : public dressup::Component {
public:
    // Highest alpha the sprite may take in an alpha fade.
    float colorLimit = 1;
    // Colour the sprite moves to instead of the common target; all four channels 0 = not set.
    dressup::Color staticColor = dressup::Color::Clear();

    template <class V> void Fields(V& v) {
        v("colorLimit", colorLimit);
        v("staticColor", staticColor);
    }
    bool hasStaticColor() const { return !(staticColor == dressup::Color::Clear()); }
};
