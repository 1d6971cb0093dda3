// ChargeableUI: a priced interface element; its price is an interface text named "TextPrice".
#pragma once

#include "economy/Chargeable.h"
#include "platform/ui/UI.h"

class ChargeableUI : public Chargeable {
public:
    dressup::Ref<dressup::UIText> _TextPrice;

    template <class V> void State(V& v) {
        Chargeable::State(v);
        v("_TextPrice", _TextPrice);
    }

    void OnCreate() override;
    void SetPriceText(const std::string& text) override;
};
