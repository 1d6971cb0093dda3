// ChargeableUI: a priced item whose price is an interface text. Placeholder; the economy
// completes it.
#pragma once

#include "economy/Chargeable.h"

class ChargeableUI : public Chargeable {};
