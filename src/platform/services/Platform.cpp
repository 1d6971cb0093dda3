#include "platform/Platform.h"

#include "platform/audio/Audio.h"
#include "platform/data/Resources.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Renderers.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Ads.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"
#include "platform/core/Engine.h"

namespace dressup {

// Each engine module adds its own line below (declared in its module header).
void RegisterPlatformTypes() {
    RegisterDataResources();
    RegisterSceneResources();
    RegisterRenderComponents();
    RegisterRenderResources();
    RegisterUiComponents();
    RegisterAudioComponents();
    RegisterAudioResources();
    RegisterPhysicsComponents();
}

void InstallPlatform() {
    InputBackend::Install();
    SceneManager::Install();
    InstallRender();
    InstallUi();
    InstallAudio();
    // The ads SDK runs on real time: a paused game (time scale 0) must still see an advert end.
    Engine::Get().AddFrameHook(FramePhase::Input, [] { Ads::Tick(Engine::Get().unscaledDeltaTime()); });
    InstallPhysics();
    // Hits come topmost-drawn first, so the point queries ask the renderers where objects are drawn.
    Physics2D::SetDrawOrderProvider([](const SceneObject& o) -> std::optional<DrawOrder> {
        const Renderer* r = o.GetComponent<Renderer>();
        if (!r) return std::nullopt;
        return DrawOrder{r->sortingLayerIndex(), r->sortingOrder};
    });
}

}  // namespace dressup
