// The interface toolkit: canvases, rect transforms, images, texts, buttons, scroll views and the
// event system's ray cast. The one header game code includes for interface work.
//
// Sections: rect transform · canvas and ray caster · graphics (image, text) · button ·
// scroll view · event system · drawing · start-up.
//
// Coordinates. Screen points are pixels with the origin at the bottom-left (as Input reports
// them). An overlay canvas is laid out so that the world position of its elements IS the screen
// point (a child placed at (0, 0, 0) sits on the bottom-left corner). A canvas in camera mode is
// placed in front of its camera so it covers the view; a world-space canvas stays where the
// scene puts it and is seen through its camera (or the main camera).
//
// Layout runs whenever the interface is asked (ray casts, rectangles, drawing, the input step),
// so what it reports always reflects the current screen size and fields.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"
#include "platform/render/DrawList.h"
#include "platform/render/Sprite.h"

namespace dressup {

class Camera;
class Canvas;
class UIButton;
class ScrollView;
class Graphic;

// ---------------------------------------------------------------------------------------------
// Rect transform

// The rectangle of an interface object within its parent's rectangle. Anchors are fractions of
// the parent rectangle (0..1, from its bottom-left corner); equal min and max anchors pin a point,
// different ones stretch. The object's Transform local position follows the layout; setting the
// Transform position directly is also honoured (the anchored position is recomputed from it).
class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the rectangle that sits at the anchored position (0..1 of the rectangle).
    Vector2 pivot{0.5f, 0.5f};
    // The pivot's offset from the anchor reference point, in canvas units.
    Vector2 anchoredPosition;
    // Size beyond the stretch of the anchors, in canvas units (the size itself when the anchors meet).
    Vector2 sizeDelta{100, 100};

    template <class V> void Fields(V& v) {
        v("anchorMin", anchorMin);
        v("anchorMax", anchorMax);
        v("pivot", pivot);
        v("anchoredPosition", anchoredPosition);
        v("sizeDelta", sizeDelta);
    }

    // The rectangle in the object's own local units, the pivot at the origin (after layout).
    Rect rect();
    // Corners in screen pixels: bottom-left, top-left, top-right, bottom-right.
    std::array<Vector2, 4> GetScreenCorners();
    // Axis-aligned screen rectangle around the corners (pixels, origin bottom-left).
    Rect ScreenRect();
    // Maps a screen point into this rectangle's local units (false when the view is degenerate).
    bool ScreenPointToLocal(Vector2 screen, Vector2& local);

    // The rect transform of an object, added when it has none (for interface objects made in code).
    static RectTransform& Ensure(SceneObject& obj);

    void OnCreate() override;
    void OnDestroy() override;
    ~RectTransform() override;

private:
    friend struct UiLayout;
    Rect rect_{-50, -50, 100, 100};
    Affine2 localToScreen_;
    unsigned layoutEpoch_ = 0;  // the layout that last placed it (0: never)
    Vector2 writtenLocal_;
    bool written_ = false;
};

// ---------------------------------------------------------------------------------------------
// Canvas and ray caster

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
enum class UiScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

// The root of an interface tree (or a nested part with its own sorting).
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Camera mode: the camera the canvas stands in front of (none: drawn as an overlay).
    // World space: the camera that sees it (none: the main camera).
    Ref<Camera> worldCamera;
    // Camera mode: distance in front of the camera, world units.
    float planeDistance = 100;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    // A nested canvas sorts on its own (its layer and order) instead of with its parent.
    bool overrideSorting = false;
    // Screen scaling of a root canvas in screen space. ConstantPixelSize: one canvas unit is
    // scaleFactor pixels. ScaleWithScreenSize: the reference resolution is stretched to the
    // screen, matching the width (0), the height (1) or between (logarithmic blend).
    UiScaleMode uiScaleMode = UiScaleMode::ConstantPixelSize;
    float scaleFactor = 1;
    Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;

    template <class V> void Fields(V& v) {
        v("renderMode", renderMode);
        v("worldCamera", worldCamera);
        v("planeDistance", planeDistance);
        v("sortingLayerName", sortingLayerName);
        v("sortingOrder", sortingOrder);
        v("overrideSorting", overrideSorting);
        v("uiScaleMode", uiScaleMode);
        v("scaleFactor", scaleFactor);
        v("referenceResolution", referenceResolution);
        v("matchWidthOrHeight", matchWidthOrHeight);
    }

    // Pixels per canvas unit on a screen of that size (root screen-space canvases).
    float ScaleFactorFor(int screenWidth, int screenHeight) const;
    // True when no canvas above this one is active.
    bool isRootCanvas() const;
    // The outermost enabled canvas above (or this one).
    Canvas* rootCanvas() const;
    // Whether the canvas draws as an overlay (overlay mode, or camera mode without a camera).
    bool DrawsAsOverlay() const;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~Canvas() override;
};

// Lets the pointer hit the graphics of its canvas (and of canvases nested in it). A canvas tree
// without an enabled ray caster on its root or on a nested canvas is not hit by ray casts.
class GraphicRaycaster : public Component {
public:
    template <class V> void Fields(V&) {}
    void OnCreate() override;
    void OnDestroy() override;
    ~GraphicRaycaster() override;
};

// ---------------------------------------------------------------------------------------------
// Graphics

// Base of images and texts: what the pointer can hit and what is drawn.
class Graphic : public Component {
public:
    Color color = Color::White();
    // Whether ray casts hit this graphic.
    bool raycastTarget = true;

    void OnCreate() override;
    void OnDestroy() override;
    ~Graphic() override;
};

class UIImage : public Graphic {
public:
    // None: a plain rectangle in `color`.
    const Sprite* sprite = nullptr;
    // Visible share of the image, 0..1, from the fill origin.
    float fillAmount = 1;
    // Fill along x (else along y).
    bool fillHorizontal = true;
    // 0: from the left (horizontal) or the bottom (vertical); 1: from the right or the top.
    int fillOrigin = 0;
    // Shrink the drawn image inside the rectangle to keep the sprite's proportions.
    bool preserveAspect = false;

    template <class V> void Fields(V& v) {
        v("sprite", sprite);
        v("color", color);
        v("fillAmount", fillAmount);
        v("fillHorizontal", fillHorizontal);
        v("fillOrigin", fillOrigin);
        v("raycastTarget", raycastTarget);
        v("preserveAspect", preserveAspect);
    }
};

class UIText : public Graphic {
public:
    std::string text;
    // Canvas units (pixels on an unscaled overlay canvas).
    int fontSize = 24;
    // -1 left, 0 centre, 1 right, within the rectangle; vertically centred.
    int alignment = 0;

    template <class V> void Fields(V& v) {
        v("text", text);
        v("color", color);
        v("fontSize", fontSize);
        v("alignment", alignment);
        v("raycastTarget", raycastTarget);
    }
};

// ---------------------------------------------------------------------------------------------
// Button

// A push button: fires onClick when a press that began on it is released over it. A press that
// ends elsewhere, or turns into a scroll drag, does not fire. The graphic on the button's object
// is tinted by the button's state.
class UIButton : public Component {
public:
    bool interactable = true;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Press listeners.
    Event<> onClick;

    template <class V> void Fields(V& v) {
        v("interactable", interactable);
        v("normalColor", normalColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

    // Held down by a press that began on it and is still over it.
    bool isPressed() const { return pressed_; }
    // The tint the state gives the button's graphic.
    Color StateTint() const;

    void OnCreate() override;
    void OnDisable() override;
    void OnDestroy() override;
    ~UIButton() override;

private:
    friend struct UiInput;
    bool pressed_ = false;
};

// ---------------------------------------------------------------------------------------------
// Scroll view

enum class ScrollMovement { Unrestricted = 0, Elastic = 1, Clamped = 2 };

// A viewport through which a larger content rectangle is dragged by the pointer, coasting on
// after release and pulled back elastically when dragged past its edges. The viewport clips what
// is drawn and hit below it. Disabling the component freezes it (an ongoing drag ends).
class ScrollView : public Component {
public:
    bool horizontal = true;
    bool vertical = true;
    // The moving rectangle; a child of the viewport.
    Ref<RectTransform> content;
    // The visible window; none: this object's own rectangle.
    Ref<RectTransform> viewport;
    ScrollMovement movementType = ScrollMovement::Elastic;
    // Time to spring back when released past an edge, seconds.
    float elasticity = 0.1f;
    bool inertia = true;
    // Share of the velocity left after one second of coasting.
    float decelerationRate = 0.135f;
    // Content position in canvas units per second (read and write).
    Vector2 velocity;
    // Raised with the normalized position whenever the content moves.
    Event<Vector2> onValueChanged;

    template <class V> void Fields(V& v) {
        v("horizontal", horizontal);
        v("vertical", vertical);
        v("content", content);
        v("viewport", viewport);
        v("movementType", movementType);
        v("elasticity", elasticity);
        v("inertia", inertia);
        v("decelerationRate", decelerationRate);
    }

    // (0, 0) shows the bottom-left end of the content, (1, 1) the top-right end.
    Vector2 normalizedPosition();
    void SetNormalizedPosition(Vector2 value);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    bool isDragging() const { return dragging_; }

    void OnCreate() override;
    void OnDisable() override;
    void OnAfterFrame() override;
    void OnDestroy() override;
    ~ScrollView() override;

private:
    friend struct UiInput;
    struct Bounds2 { Vector2 min, max; };
    RectTransform* ViewRect();
    // Content and view bounds in the view's local units; false without a content.
    bool UpdateBounds(Bounds2& view, Bounds2& contentB);
    Vector2 CalculateOffset(const Bounds2& view, const Bounds2& contentB, Vector2 delta) const;
    void SetContentPosition(Vector2 position);
    void BeginDrag(Vector2 screen);
    void Drag(Vector2 screen);
    void EndDrag();
    void Step(float dt);

    bool dragging_ = false;
    Vector2 pointerStartLocal_;
    Vector2 contentStartPosition_;
    Vector2 prevPosition_;
    bool hasPrev_ = false;
};

// ---------------------------------------------------------------------------------------------
// Event system

// One interface element under a screen point.
struct RaycastResult {
    SceneObject* gameObject = nullptr;  // valid for the current frame only
    Graphic* graphic = nullptr;
    Canvas* canvas = nullptr;           // the canvas whose sorting placed it
    Vector2 screenPosition;
    int sortingLayer = 0;               // layer value (overlay canvases sort above every layer)
    int sortingOrder = 0;
    int depth = 0;                      // drawing order within its canvas (higher is on top)
};

// The pointer's way into the interface. The static operations work with or without an
// "EventSystem" component in the scene.
class EventSystem : public Component {
public:
    template <class V> void Fields(V&) {}

    // Every ray-cast target under the point (screen pixels), topmost first, through every canvas
    // with a ray caster; disabled, inactive and non-target graphics and clipped parts are skipped.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
    // As above, into `out` (cleared first); no allocation once `out` has grown.
    static void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // The primary pointer is over an interface element.
    static bool IsPointerOverGameObject();
    // The touch with that finger id is over an interface element (false when there is no such touch).
    static bool IsPointerOverGameObject(int fingerId);
    // Drag distance in pixels before a press becomes a drag (and stops being a click).
    static inline float pixelDragThreshold = 10;
};

// ---------------------------------------------------------------------------------------------
// Drawing

// One canvas's run of draw commands, with what orders it among sprites.
struct UiDrawBatch {
    bool overlay = false;         // drawn above everything else, by sortingOrder
    int sortingLayer = 0;         // layer value (camera and world canvases)
    int sortingOrder = 0;
    float cameraDepth = 0;        // depth of the camera the canvas is seen through
    std::size_t first = 0;        // index of its first command in the output list
    std::size_t count = 0;
};

namespace UI {
// Appends the interface's commands (top-left-origin screen pixels) to `commands`, one batch per
// sorting canvas, back to front within a batch, and describes the batches in `batches` (cleared
// first). The draw-list builder places camera and world batches among the sprites and overlay
// batches last.
void BuildDrawCommands(std::vector<DrawCommand>& commands, std::vector<UiDrawBatch>& batches);
// Appends the interface on its own, batches in their sorted order (back to front).
void AppendToDrawList(DrawList& list);
// Batch order, back to front.
bool DrawsBefore(const UiDrawBatch& a, const UiDrawBatch& b);
// Sorting layer index of a name (project settings).
int SortingLayerValue(const std::string& name);
}  // namespace UI

// ---------------------------------------------------------------------------------------------
// Start-up

// Registers Canvas, GraphicRaycaster, RectTransform, UIImage, UIText, UIButton, ScrollView and
// EventSystem with the component registry.
void RegisterUiComponents();
// Installs the interface input step (after input sampling), the canvases' draw source for the
// render model and the UI-rectangle press point and press receiver.
void InstallUi();

}  // namespace dressup
