// LayerSetter: fixes the order of the renderer on its own object when it is created.
#pragma once

#include "platform/core/Component.h"

class LayerSetter : public dressup::Component {
public:
    int order = 151;
    template <class V> void Fields(V& v) { v("order", order); }
    void OnCreate() override;
};
