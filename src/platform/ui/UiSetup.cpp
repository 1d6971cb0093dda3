// Start-up of the interface toolkit: component types, the pointer step and where scripted presses land.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "platform/services/PressPoint.h"
#include "platform/ui/UiInternal.h"

namespace dressup {

void RegisterUiComponents() {
    ComponentRegistry::Register<RectTransform>("RectTransform");
    ComponentRegistry::Register<Canvas>("Canvas");
    ComponentRegistry::Register<GraphicRaycaster>("GraphicRaycaster");
    ComponentRegistry::Register<UIImage>("UIImage");
    ComponentRegistry::Register<UIText>("UIText");
    ComponentRegistry::Register<UIButton>("UIButton");
    ComponentRegistry::Register<ScrollView>("ScrollView");
    ComponentRegistry::Register<EventSystem>("EventSystem");
}

void InstallUi() {
    // Installed after the input module's hook, so it sees this frame's sampled pointer.
    Engine::Get().AddFrameHook(FramePhase::Input, [] { UiInputStep(); });
    // Every frame lays the interface out after the frame's moves, drawn or not, so colliders on
    // its elements are in place for the collision step and for the next frame's queries in a
    // headless run just as in a window. (Installed before the physics hook: it runs first.)
    Engine::Get().AddFrameHook(FramePhase::Collisions, [] { UiLayout::LayoutAll(); });
    PressPoint::SetProvider("ui", 2, [](const SceneObject& obj) { return UiLayout::AimPoint(obj); });
    // The interface takes a press before the scene under it, as the event system does.
    PressPoint::Receiver r;
    r.at = [](Vector2 p) { return UiLayout::PressReceiver(p); };
    r.takes = [](const SceneObject& obj) { return UiLayout::TakesPress(obj); };
    r.coversDrops = true;
    PressPoint::SetReceiver("ui", 0, std::move(r));
    UI::InstallDrawSource();
}

}  // namespace dressup
