// Whether a feature button may act: the Chargeable on its own object is purchased. A button
// without one is a scene fault: it says so and does nothing.
#pragma once

#include "economy/Chargeable.h"
#include "platform/core/Log.h"
#include "ui/ButtonBase.h"

inline bool IsButtonPurchased(const ButtonBase& button, const char* className) {
    const Chargeable* price = button.GetComponent<Chargeable>();
    if (!price) {
        dressup::Log::Error(std::string(className) + ": no Chargeable on this object, so the press does nothing", &button);
        return false;
    }
    return price->IsPurchased();
}
