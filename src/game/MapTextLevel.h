// MapTextLevel: the caption under a play button naming the level it needs.
#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/ui/UI.h"

class MapTextLevel : public dressup::Component {
public:
    // The text element on this object, taken on creation.
    dressup::Ref<dressup::UIText> text;
    // The plate the caption is written on, if any: drawn with a caption only, so an open button
    // has no empty plate under it.
    dressup::Ref<dressup::UIImage> plate;

    template <class V> void Fields(V& v) { v("plate", plate); }
    template <class V> void State(V& v) { v("text", text); }

    void OnCreate() override;
    // The translated "need_Level", a space and the level.
    void SetText(const std::string& level);
    void ClearText();
};
