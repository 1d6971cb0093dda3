// The draw commands the painter tests build: a picture (or a part of it) drawn into a rectangle.
#pragma once

#include "platform/render/DrawList.h"
#include "platform/render/Texture.h"

namespace dressup::test {

inline DrawCommand Image(const Texture& tex, Rect source, float x, float y, float w, float h,
                         Color tint = Color::White()) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Image;
    c.texture = &tex;
    c.source = source;
    c.transform = {w, 0, 0, h, x, y};
    c.color = tint;
    return c;
}

// The whole picture.
inline DrawCommand Image(const Texture& tex, float x, float y, float w, float h, Color tint = Color::White()) {
    return Image(tex, {0, 0, static_cast<float>(tex.width()), static_cast<float>(tex.height())}, x, y, w, h, tint);
}

}  // namespace dressup::test
