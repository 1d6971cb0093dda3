#include "game/LevelFeedback.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "game/ProgressController.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/physics2d/Physics2D.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "toolkit/StaticParams.h"
#include "ui/PanelLevelCompleted.h"

using namespace dressup;
using Quorvin::DragGame;
using Quorvin::DragGame_Child;
using Quorvin::DragGame_Parent;

namespace {

// The glow art is a disc this many world units across at scale 1 (300 px at 200 px a unit).
constexpr float kGlowArtUnits = 1.5f;

// The area of a slot a child aims at: its collider's bounds, or its position when it has none.
Bounds SlotArea(const DragGame_Parent& slot) {
    if (const Collider2D* c = slot.GetComponent<Collider2D>()) return c->bounds();
    Bounds b;
    b.center = slot.transform().position();
    return b;
}

}  // namespace

void LevelFeedback::OnCreate() {
    sparkle_ = Resources::Load<Template>("Effects/SparkleBurst");
    glow_ = Resources::Load<Template>("Effects/SlotGlow");
    if (!sparkle_) Log::Error("LevelFeedback: no template \"Effects/SparkleBurst\", so correct drops show nothing", this);
    if (!glow_) Log::Error("LevelFeedback: no template \"Effects/SlotGlow\", so a miss shows no slot", this);
}

void LevelFeedback::OnEnable() {
    DragGame::OnDropCorrect.Add(this, &LevelFeedback::DragGame_OnDropCorrect);
    DragGame::OnDropWrongOnePar.Add(this, &LevelFeedback::DragGame_OnDropWrongOnePar);
    ProgressController::OnTimeEnded.Add(this, &LevelFeedback::ProgressController_OnTimeEnded);
}

void LevelFeedback::OnDisable() {
    DragGame::OnDropCorrect.Remove(this, &LevelFeedback::DragGame_OnDropCorrect);
    DragGame::OnDropWrongOnePar.Remove(this, &LevelFeedback::DragGame_OnDropWrongOnePar);
    ProgressController::OnTimeEnded.Remove(this, &LevelFeedback::ProgressController_OnTimeEnded);
}

SceneObject* LevelFeedback::Burst(const Template* effect, Vector3 at, float seconds) {
    if (!effect) return nullptr;
    SceneObject* copy = Instantiate(effect, {at.x, at.y, 0}, Quaternion::Identity());
    if (copy) Destroy(copy, seconds);
    return copy;
}

void LevelFeedback::DragGame_OnDropCorrect(DragGame_Child*, DragGame_Parent* target) {
    if (!target) return;
    if (Burst(sparkle_, SlotArea(*target).center, sparkleSeconds)) ++sparkles_;
}

void LevelFeedback::DragGame_OnDropWrongOnePar(DragGame_Child* item) {
    if (!item || EventSystem::IsPointerOverGameObject()) return;
    ++misses_;
    AudioController::Play(kMissSound).Group(StreamGroup::FX).Start();
    for (const Ref<DragGame_Parent>& slot : item->list_TargetParents) {
        if (!slot || !slot->sceneObject().activeInHierarchy()) continue;
        const Bounds area = SlotArea(*slot);
        SceneObject* glow = Burst(glow_, area.center, glowSeconds);
        if (!glow) continue;
        // Covers the slot's box, a little beyond it, whatever its shape.
        const float across = std::max({area.Size().x, area.Size().y, 0.5f}) * 1.15f / kGlowArtUnits;
        glow->transform().SetLocalScale({across, across, 1});
    }
}

void LevelFeedback::ProgressController_OnTimeEnded() {
    ++fanfares_;
    AudioController::Play(kFanfareSound).Group(StreamGroup::FX).Start();
    SceneObject* fireworks = StaticParams::PushEffectFireworks();
    if (!fireworks) {
        Log::Error("LevelFeedback: the fireworks could not be shown (no template or no camera)", this);
        return;
    }
    // They burst from the window's star, not from the middle of the screen over the character's
    // face: the child's outfit stays in view.
    const PanelLevelCompleted* panel = PanelLevelCompleted::instance.Get();
    RectTransform* ribbon = panel && panel->TextTitle ? panel->TextTitle->GetComponent<RectTransform>() : nullptr;
    if (const Camera* cam = Camera::main(); ribbon && cam) {
        const Vector2 screen = ribbon->ScreenRect().Center();  // lays the just-opened window out
        const Vector3 at = cam->ScreenToWorldPoint({screen.x, screen.y, 10});
        fireworks->transform().SetPosition({at.x, at.y, fireworks->transform().position().z});
    }
    Destroy(fireworks, fireworksSeconds);
}
