// ScrollerPanelController: sits above the scroll views of one item panel. It marks every item
// below it as on a panel, so the drag engine leaves a plain press on it to the strip, and turns a
// swipe across the strip over the interface into a press for the drag engine, which lifts the
// item under the pointer; the strip is frozen from that swipe until the release. In the easy
// click mode a click on the interface is handed over the same way.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UI.h"

class ScrollerPanelController : public dressup::Component {
public:
    enum class ScrollType : std::int32_t { horizontal = 0, vertical = 1 };

    // The scroll views of the object and its active descendants, found on creation.
    std::vector<dressup::Ref<dressup::ScrollView>> scrolls;
    // The strip's direction, from the first scroll view (the scene's value when that one is ambiguous).
    ScrollType currentScrollType = ScrollType::horizontal;

    template <class V> void Fields(V& v) {
        v("scrolls", scrolls);
        v("currentScrollType", currentScrollType);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Freeze(bool frozen);
    void HandToDragGame();
    void Swipe_OnSwipeUp();
    void Swipe_OnSwipeDown();
    void Swipe_OnSwipeLeft();
    void Swipe_OnSwipeRight();
    void Swipe_OnSwipeMouseDown(dressup::Vector3 pos);
    void Swipe_OnSwipeMouseUP(dressup::Vector3 pos);
    void Swipe_OnMouseClickUp(dressup::Vector3 pos);
    // Up and down (across == the strip is horizontal), left and right (the strip is vertical).
    void CrossOrAlong(bool across, const char* logLine);
};
