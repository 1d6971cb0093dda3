/*
 * Sets up the Canvas on its own object once, at start, with the camera that is main at that
 * moment; without a Canvas it logs an error and stops.
 */
#include "ui/PanelUICamera.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"

using namespace dressup;

void PanelUICamera::OnStart() {
    Canvas* canvas = GetComponent<Canvas>();
    if (!canvas) {
        Log::Error("PanelUICamera: no Canvas on this object", this);
        return;
    }
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = Camera::main();
    canvas->sortingLayerName = "UI";
    canvas->sortingOrder = 1000;
}
