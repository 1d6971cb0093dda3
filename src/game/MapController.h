// MapController: on the level map, puts every character's saved outfit on before the first frame.
#pragma once

#include "platform/core/Component.h"

class MapController : public dressup::Component {
public:
    void OnStart() override;
};
