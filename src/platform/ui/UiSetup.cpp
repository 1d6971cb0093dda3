// Start-up of the interface toolkit: component types, the pointer step and the aim provider.
#include "platform/core/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneData.h"
#include "platform/services/Aim.h"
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
    Aim::SetProvider("ui", 2, [](const SceneObject& obj) { return UiLayout::AimPoint(obj); });
    UI::InstallDrawSource();
}

}  // namespace dressup
