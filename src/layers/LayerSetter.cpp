/*
 * Gives the object's own renderer its configured order; without one, does nothing.
 */
#include "layers/LayerSetter.h"

#include "platform/render/Renderers.h"

void LayerSetter::OnCreate() {
    if (auto* r = GetComponent<dressup::Renderer>()) r->sortingOrder = order;
}
