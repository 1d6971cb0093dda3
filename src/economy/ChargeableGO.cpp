/*
 * Adds the world text mesh to the badge search of Chargeable, whose OnCreate must run too or the
 * badge and its button stay unset.
 */
#include "economy/ChargeableGO.h"

#include "platform/core/Log.h"

using namespace dressup;

void ChargeableGO::OnCreate() {
    Chargeable::OnCreate();
    sceneObject().WalkTree(true, [this](const SceneObject& o) {
        if (o.name == "TextPrice") _TextPrice = o.GetComponent<TextMesh>();
        return true;
    });
}

void ChargeableGO::SetPriceText(const std::string& text) {
    if (_TextPrice) _TextPrice->text = text;
    else Log::Error("ChargeableGO: no text mesh named \"TextPrice\", so the price " + text + " is not shown", this);
}
