/*
 * Does for interface text what a priced object needs to show its price; the base OnCreate still
 * has to run to find the badge.
 */
#include "economy/ChargeableUI.h"

#include "platform/core/Log.h"

using namespace dressup;

void ChargeableUI::OnCreate() {
    Chargeable::OnCreate();
    sceneObject().WalkTree(true, [this](const SceneObject& o) {
        if (o.name == "TextPrice") _TextPrice = o.GetComponent<UIText>();
        return true;
    });
}

void ChargeableUI::SetPriceText(const std::string& text) {
    if (_TextPrice) _TextPrice->text = text;
    else Log::Error("ChargeableUI: no interface text named \"TextPrice\", so the price " + text + " is not shown", this);
}
