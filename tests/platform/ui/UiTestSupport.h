// Small builders for interface tests: canvases, rectangles and images in a few lines.
#pragma once

#include "platform/Platform.h"
#include "platform/render/Camera.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"
#include "support/EngineFixture.h"

namespace dressup::test {

// The gesture helpers work as a sequence: Press leaves the pointer down until Release, and
// MoveHeld in between changes only the position.
class UiTest : public EngineTest {
public:
    void SetUp() override {
        EngineTest::SetUp();
        RegisterPlatformTypes();
        InstallPlatform();
        // A fixed screen lets tests state positions in pixels, with the centre at (640, 360).
        Screen::SetSize(1280, 720);
    }

    Canvas& MakeCanvas(const std::string& name, int order = 0, bool raycaster = true) {
        SceneObject& o = engine().CreateObject(name);
        o.AddComponent<RectTransform>();
        Canvas& c = o.AddComponent<Canvas>();
        c.sortingOrder = order;
        if (raycaster) o.AddComponent<GraphicRaycaster>();
        return c;
    }

    // An object with a rect transform under `parent`; anchors both at `anchor` unless given.
    RectTransform& MakeRect(const std::string& name, Transform& parent, Vector2 size, Vector2 position = {},
                            Vector2 anchorMin = {0.5f, 0.5f}, Vector2 anchorMax = {0.5f, 0.5f},
                            Vector2 pivot = {0.5f, 0.5f}) {
        SceneObject& o = engine().CreateObject(name, &parent);
        RectTransform& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        // With both anchors at one point this is the size itself. With stretched anchors it is
        // added to the span between them, so -40 on a 1280-wide canvas gives a width of 1240.
        rt.sizeDelta = size;
        rt.anchoredPosition = position;
        return rt;
    }

    UIImage& MakeImage(const std::string& name, Transform& parent, Vector2 size, Vector2 position = {}) {
        return MakeRect(name, parent, size, position).sceneObject().AddComponent<UIImage>();
    }

    // Names keep the order in which RaycastAll returns its hits, and an empty list means nothing
    // was hit.
    std::vector<std::string> NamesAt(Vector2 p) {
        std::vector<std::string> out;
        for (const RaycastResult& r : EventSystem::RaycastAll(p)) out.push_back(r.gameObject->name);
        return out;
    }

    // Pointer gestures, one frame per step.
    void PointerTo(Vector2 p) { InputBackend::SetPointerPosition(p); }
    void Press(Vector2 p) {
        InputBackend::SetPointerPosition(p);
        InputBackend::SetPointerDown(true);
        Run(1);
    }
    void MoveHeld(Vector2 to, int frames) {
        const Vector3 from3 = Input::mousePosition();
        const Vector2 from{from3.x, from3.y};
        for (int i = 1; i <= frames; ++i) {
            // The cast avoids integer division. Five steps from (640, 360) to (100, 100) begin at
            // (532, 308) and end on the target; with zero frames the loop does nothing.
            InputBackend::SetPointerPosition(from + (to - from) * (static_cast<float>(i) / frames));
            Run(1);
        }
    }
    void Release() {
        InputBackend::SetPointerDown(false);
        Run(1);
    }
};

}  // namespace dressup::test
