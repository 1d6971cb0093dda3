// ScrollerPanelController: sits above the scroll views of one item panel. The drag engine only
// asks whether an item lies below one, so that an item returning home counts as on a panel again.
#pragma once

#include "platform/core/Component.h"

class ScrollerPanelController : public dressup::Component {};
