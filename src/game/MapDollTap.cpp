#include "game/MapDollTap.h"

#include "platform/core/Log.h"

using namespace dressup;

void MapDollTap::OnCreate() {
    UIButton* button = GetComponent<UIButton>();
    if (!button) {
        Log::Error("MapDollTap: no UIButton on this object, so the character cannot be tapped", this);
        return;
    }
    // The play button's own press step (its click, then open or shake), as if it were pressed.
    button->onClick.Add(*this, [this] {
        if (playButton) playButton->OnButton();
        else Log::Error("MapDollTap: no play button set, so the tap does nothing", this);
    });
}
