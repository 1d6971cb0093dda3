// ScreenAnchor: keeps a scene object at a point of the screen as the level starts it (a share of
// the width and of the height), so a world object such as the bonus target's walk area sits in
// the same free gap between the panels on every screen shape. It follows the camera's view at
// the start, not its later moves and zooms, and places the object again when the screen changes
// shape (a resized window, F11, a turned tablet).
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

class ScreenAnchor : public dressup::Component {
public:
    // Where the object sits: 0..1 of the screen's width and height from its bottom-left corner.
    dressup::Vector2 viewportPoint{0.5f, 0.5f};
    // The screen shape (width / height) the object's size is made for; on a narrower screen it
    // shrinks with the width, as the panels do. 0: the size is kept.
    float referenceAspect = 0;
    // Placed once when the level starts (an object that moves on its own from there).
    bool isOnlyAtStart = false;

    template <class V> void Fields(V& v) {
        v("viewportPoint", viewportPoint);
        v("referenceAspect", referenceAspect);
        v("isOnlyAtStart", isOnlyAtStart);
    }
    // Dumps only.
    template <class V> void State(V& v) {
        v("_placedWidth", _placedWidth);
        v("_placedHeight", _placedHeight);
    }

    void OnStart() override;
    void OnAfterFrame() override;

private:
    void Place();

    dressup::Vector3 _viewCentre;
    float _viewHalfHeight = 0;
    dressup::Vector3 _scale{1, 1, 1};
    int _placedWidth = 0, _placedHeight = 0;
};
