// PanelUICamera: puts the interface canvas on its object in front of the main camera, above the
// scene's other interface ("UI" layer, order 1000).
#pragma once

#include "platform/core/Component.h"

class PanelUICamera : public dressup::Component {
public:
    template <class V> void Fields(V&) {}
    void OnStart() override;
};
