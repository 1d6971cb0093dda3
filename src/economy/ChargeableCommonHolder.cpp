/*
 * Collects the priced objects at creation and searches them for the cheapest one still unpaid.
 */
#include "economy/ChargeableCommonHolder.h"

using namespace dressup;

void ChargeableCommonHolder::OnCreate() {
    instance = this;
    list_allChargeable.clear();
    for (Chargeable* c : FindObjectsOfType<Chargeable>()) list_allChargeable.emplace_back(c);
}

int ChargeableCommonHolder::GetLowestPrice() const {
    int lowest = 0;
    for (const Ref<Chargeable>& c : list_allChargeable) {
        if (!c || c->IsPurchased()) continue;
        // 0 means nothing found yet: unpaid prices 50 and 40 give 50, then 40.
        if (lowest == 0) lowest = c->price;
        if (c->price < lowest) lowest = c->price;
    }
    return lowest;
}
