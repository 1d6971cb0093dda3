#include "platform/Platform.h"

#include <tuple>

#include "platform/audio/Audio.h"
#include "platform/data/Prefs.h"
#include "platform/data/Resources.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/RenderModel.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderers.h"
#include "platform/scene/SceneData.h"
#include "platform/scene/SceneManager.h"
#include "platform/services/Ads.h"
#include "platform/services/Input.h"
#include "platform/ui/UI.h"
#include "platform/core/Engine.h"

namespace dressup {
namespace {

// While a simulated advert is on screen it covers the game, as a real one would.
void InstallAdCover() {
    DrawSource source;
    source.collect = [](std::vector<DrawBatch>& out) {
        if (!Ads::IsCovering()) return;
        DrawBatch b;
        b.overlay = true;
        b.sortingLayer = 1 << 20;  // above every interface overlay
        b.sequence = ~0ull;
        out.push_back(b);
    };
    source.emit = [](std::uint32_t, DrawList& list) {
        const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
        list.adCovering = true;
        DrawCommand& cover = list.Add(DrawCommand::Kind::Rect);
        cover.transform = {w, 0, 0, h, 0, 0};
        cover.color = Color::FromBytes(74, 59, 92, 240);
        DrawCommand& label = list.Add(DrawCommand::Kind::Text);
        label.text = Ads::CoveringLabel();
        label.fontSize = h / 14;
        label.color = Color::White();
        label.transform = {1, 0, 0, 1, w / 2, h / 2};
    };
    RenderModel::SetDrawSource("ads", std::move(source));
}

}  // namespace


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
    InstallAdCover();
    // Hits come topmost-drawn first, so the point queries ask the renderers where objects are
    // drawn: an object counts as drawn where the topmost of its own and its descendants'
    // renderers is (an item's sprites often sit on child objects).
    Physics2D::SetDrawOrderProvider([](const SceneObject& o) -> std::optional<DrawOrder> {
        std::optional<DrawOrder> top;
        o.WalkTree(false, [&](const SceneObject& x) {
            for (const auto& c : x.components()) {
                const auto* r = dynamic_cast<const Renderer*>(c.get());
                if (!r || !r->enabled()) continue;
                const DrawOrder d{r->sortingLayerIndex(), r->sortingOrder, r->creationSequence()};
                const auto key = [](const DrawOrder& e) { return std::tuple(e.layer, e.order, e.sequence); };
                if (!top || key(d) > key(*top)) top = d;
            }
            return true;
        });
        if (top) return top;
        // Nothing drawn: its own renderer still says where it belongs.
        if (const Renderer* r = o.GetComponent<Renderer>()) return DrawOrder{r->sortingLayerIndex(), r->sortingOrder, 0};
        return std::nullopt;
    });
    // Last at the end of the frame: what the scene load's OnCreate set goes into this frame's write.
    Prefs::Install();
}

}  // namespace dressup
