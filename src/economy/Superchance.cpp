/*
 * Hit and OnFrame share rotSpeed: a tap raises it, and every frame lowers it toward rotMin, then
 * derives the rotation, the size and the OnSpeedChange factor from it. Hit adds no coins itself
 * but announces the amount on OnHitChance.
 */
#include "economy/Superchance.h"

#include <string>

#include "audio/AudioController.h"
#include "platform/core/Log.h"
#include "platform/data/Resources.h"
#include "platform/scene/SceneData.h"
#include "toolkit/ModalWindows.h"

using namespace dressup;

void Superchance::OnCreate() {
    if (SceneObject* spinner = sceneObject().FindChild("obj2", true)) obj2 = &spinner->transform();
    else Log::Error("Superchance: no descendant named \"obj2\", so nothing spins", this);
    srcGoItemDrop = Resources::Load<Template>("Effects/2D_ItemDrop_01");
    srcGoPickItem = Resources::Load<Template>("Effects/2D_PickItem_02");
}

void Superchance::OnFrame() {
    // Under an advert the target holds its spin (and, through OnSpeedChange, its walk).
    if (ModalWindows::IsCoverUp()) return;
    const float dt = Time::deltaTime();
    const float angle = obj2 ? obj2->localEulerAngles().z : 0.0f;
    // With the defaults, a speed of 2500 decays by 10 * 62.5 = 625 per second, and a speed of 100
    // by 10 * 2.5 = 25.
    rotSpeed = MoveTowards(rotSpeed, rotMin, dt * rotDecrementSpeed * Clamp(rotSpeed * 0.025f, 1.0f, 100.0f));
    if (obj2 && isUseRotate) obj2->SetLocalRotation(Quaternion::Euler(0, 0, angle - dt * rotSpeed));
    // At 2500 this is about 1.52: the size stops at 1.5, but listeners get the unclamped factor.
    const float factor = rotSpeed / (rotMax - rotMin) * 0.5f + 1.0f;
    const float size = Clamp(factor, 1.0f, 1.5f);
    if (obj2) obj2->SetLocalScale({size, size, 0});
    OnSpeedChange.Invoke(factor);
}

void Superchance::Hit(Vector2 point) {
    // Checked before adding, so the last paying tap may overshoot: 2450 becomes 2550.
    if (!(rotSpeed < rotMax)) return;
    rotSpeed += rotAddValue;
    const Vector3 at{point.x, point.y, 0};
    for (const Template* effect : {srcGoItemDrop, srcGoPickItem}) {
        if (!effect) continue;
        if (SceneObject* copy = Instantiate(effect, at, Quaternion::Identity())) Destroy(copy, kEffectSeconds);
    }
    AudioController::Play("Coin_" + std::to_string(Random::Range(1, 14))).Group(StreamGroup::FX).Start();
    OnHitChance.Invoke(this, moneyReward);
}
