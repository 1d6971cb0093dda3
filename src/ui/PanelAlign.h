// PanelAlign: a world-space side panel that slides in from a screen edge and out again. Its
// shown and hidden places are screen proportions turned into world points through the main
// camera after every frame, so the panel keeps its place on screen while the camera pans and
// zooms. While shown it can lift the render order of its sprites above the scene.
//
// The panel registry (PanelAlignController) is the usual way to show and hide panels; the
// class-level operations here search the scene's active panels by name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "character/DecType.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"

// Scroll view helpers of the panels.
class ScrollRectExtensions {
public:
    // Normalized position (0, 1): the top of the strip.
    static void ScrollToTop(dressup::ScrollView& scrollRect);
    // Normalized position (0, 0).
    static void ScrollToBottom(dressup::ScrollView& scrollRect);
};

class PanelAlign : public dressup::Component {
public:
    // The screen edge the panel belongs to.
    enum class PanelType : std::int32_t { left = 0, right = 1, top = 2 };
    // hide: sliding out; show: sliding in; shownNow / hiddenNow: in place.
    enum class PanelState : std::int32_t { hide = 0, show = 1, shownNow = 2, hiddenNow = 3 };

    // The render order one sprite had when the panel was created.
    struct OrdersLayerParams {
        int defaultOrderInLayer = 0;
        dressup::Ref<dressup::SpriteRenderer> currentSprite;
        std::string defaultSortingLayerName;
        template <class V> void Fields(V& v) {
            v("defaultOrderInLayer", defaultOrderInLayer);
            v("currentSprite", currentSprite);
            v("defaultSortingLayerName", defaultSortingLayerName);
        }
    };

    // Handler of both channels: takes the panel.
    using DelShowPanel = dressup::Event<PanelAlign*>;
    // A panel begins to slide in.
    static inline DelShowPanel OnStartShowPanel;
    // A panel has arrived at its shown place.
    static inline DelShowPanel OnShownPanel;

    // The clothing slot whose items the panel holds (the registry's lookup key).
    DecType curDecType = DecType::NONE;
    // Keep the panel's size on screen constant under camera zoom.
    bool isNeedScale = false;
    PanelType currentPanelType = PanelType::left;
    PanelState currentPanelState = PanelState::hide;
    // Steps in force while hiding / showing.
    float deltaStepHide = 0.1f;
    float deltaStepShow = 0.1f;
    // The step in force: how far inside the screen the shown place lies, as a share of the
    // screen's width (left, right) or height (top).
    float deltaStep = 0.1f;
    // Lift the sprites' order in layer by 100 while shown.
    bool needChangeLayers = false;
    // The marker the panel glides towards; made before the first frame.
    dressup::Ref<dressup::Transform> targetPos;
    // The main camera's orthographic size before the first frame.
    float defaultCameraOrtoSize = 0;
    std::vector<OrdersLayerParams> list_orderParams;
    // Ignored by the hide-all operations.
    bool isNeverHide = false;
    // Position along the edge in half screens: 1 is the middle of the edge.
    float deltaStepOtherAxis = 1;
    // The screen shape (width / height) the panel is drawn for; on a narrower screen (4:3, 16:10)
    // the panel shrinks with the width so the panels beside and above each other keep clear of
    // each other and of the edges. 0: never.
    float referenceAspect = 0;

    template <class V> void Fields(V& v) {
        v("curDecType", curDecType);
        v("isNeedScale", isNeedScale);
        v("currentPanelType", currentPanelType);
        v("currentPanelState", currentPanelState);
        v("deltaStepHide", deltaStepHide);
        v("deltaStepShow", deltaStepShow);
        v("deltaStep", deltaStep);
        v("needChangeLayers", needChangeLayers);
        v("targetPos", targetPos);
        v("defaultCameraOrtoSize", defaultCameraOrtoSize);
        v("list_orderParams", list_orderParams);
        v("isNeverHide", isNeverHide);
        v("deltaStepOtherAxis", deltaStepOtherAxis);
        v("referenceAspect", referenceAspect);
    }

    // The share of its size the panel is drawn at on this screen (1 on the reference shape and wider).
    float FitScale() const;
    // Sliding in or shown: what a child sees as the open panel.
    bool IsOpen() const { return currentPanelState == PanelState::show || currentPanelState == PanelState::shownNow; }

    void OnCreate() override;
    void OnStart() override;
    void OnAfterFrame() override;

    // Starts sliding in (from any state) and lifts the orders when asked to.
    void ShowPanel();
    // The hide steps: starts sliding out (from any state) and restores the orders.
    void HidePanel();
    // Every recorded sprite: its recorded order + `_orderInLayer`.
    void SetManual__OrderInLayer(int _orderInLayer);
    // Every recorded sprite back to its recorded order, unless a LayerElement on this object or
    // its parent owns the orders.
    void ReturnDefault__OrderInLayer();

    // The screen point (pixels) of the shown place (dir 1) or the hidden place, with the step in force.
    dressup::Vector2 ScreenPlace(bool shown) const;

    // Class-level operations over the scene's active panels.
    // The first panel so named, shown; none (and an error line) when there is no such panel.
    static PanelAlign* ShowPanel(const std::string& _name);
    static void HidePanel(const std::string& _name);
    // Every panel but the never-hiding ones.
    static void HideAllPanels();
    // Every panel, never-hiding ones included.
    static void ShowAllPanels();

private:
    // Sets `tr`'s world position to the place through the main camera (false without one).
    bool PlaceAt(dressup::Transform& tr, bool shown) const;
    void Glide(float factor);
    float PlaneDistanceToTarget() const;
};
