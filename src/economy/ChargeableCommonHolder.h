// ChargeableCommonHolder: the scene's priced objects, for the lowest price still to pay (the
// coin offers are based on it). Holds the items active when it is created.
#pragma once

#include <vector>

#include "economy/Chargeable.h"

class ChargeableCommonHolder : public dressup::Component {
public:
    static inline dressup::Ref<ChargeableCommonHolder> instance;
    std::vector<dressup::Ref<Chargeable>> list_allChargeable;

    template <class V> void Fields(V&) {}
    // Dumps only: every active priced item found on creation.
    template <class V> void State(V& v) { v("list_allChargeable", list_allChargeable); }
    void OnCreate() override;
    // The lowest price among the items not yet purchased; 0 when there is none.
    int GetLowestPrice() const;

private:
    static inline dressup::ResetHook resetInstance_{[] { instance = nullptr; }};
};
