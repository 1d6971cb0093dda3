// ChargeableGO: a priced object of the world; its price is a text mesh named "TextPrice".
#pragma once

#include "economy/Chargeable.h"
#include "platform/render/Renderers.h"

class ChargeableGO : public Chargeable {
public:
    dressup::Ref<dressup::TextMesh> _TextPrice;

    template <class V> void State(V& v) {
        Chargeable::State(v);
        v("_TextPrice", _TextPrice);
    }

    void OnCreate() override;
    void SetPriceText(const std::string& text) override;
};
