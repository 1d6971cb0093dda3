// Superchance: the spinning bonus target. Placeholder with only the press the level director
// passes on; the economy completes it.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class Superchance : public dressup::Component {
public:
    // A press on the target at that world point.
    virtual void Hit(dressup::Vector2 /*point*/) {}
};
