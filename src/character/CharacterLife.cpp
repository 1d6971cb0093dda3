#include "character/CharacterLife.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <string>

#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "draggame/DragGame_Parent.h"
#include "platform/core/Engine.h"

using namespace dressup;
using Quorvin::DragGame;

namespace {
constexpr float kTwoPi = 6.2831853f;
// Where in blinkEveryMin .. blinkEveryMax each next blink falls, in turn. A fixed rhythm of its
// own rather than the game's random numbers: idle life must not change what else the run draws.
constexpr float kBlinkRhythm[] = {0.2f, 0.75f, 0.05f, 0.9f, 0.45f, 0.6f, 0.3f};
}

void CharacterLife::OnEnable() { DragGame::OnDropCorrect.Add(this, &CharacterLife::DragGame_OnDropCorrect); }

void CharacterLife::OnDisable() {
    DragGame::OnDropCorrect.Remove(this, &CharacterLife::DragGame_OnDropCorrect);
    // Left in its resting pose, so a disabled character is not frozen mid-lean.
    if (started_) {
        transform().SetLocalScale(baseScale_);
        transform().SetLocalEulerAngles({0, 0, baseDegrees_});
    }
    ShutEyes(false);
}

void CharacterLife::OnStart() {
    baseScale_ = transform().localScale();
    baseDegrees_ = transform().localEulerAngles().z;
    started_ = true;
    if (SceneObject* lids = sceneObject().FindChild("Eyes_Closed", true)) eyes_ = lids->GetComponent<SpriteRenderer>();
    // Two characters on one screen start their rhythm at different places.
    rhythm_ = std::hash<std::string>{}(sceneObject().name) % std::size(kBlinkRhythm);
    nextBlink_ = NextBlinkGap();
}

float CharacterLife::NextBlinkGap() {
    const float k = kBlinkRhythm[rhythm_++ % std::size(kBlinkRhythm)];
    return blinkEveryMin + (blinkEveryMax - blinkEveryMin) * k;
}

void CharacterLife::ShutEyes(bool shut) {
    if (eyes_ && eyes_->enabled() != shut) eyes_->SetEnabled(shut);
}

void CharacterLife::Blink(float dt) {
    if (!eyes_) return;
    blinkTimer_ += dt;
    if (eyes_->enabled()) {
        if (blinkTimer_ < blinkSeconds) return;
        ShutEyes(false);
        blinkTimer_ = 0;
        nextBlink_ = NextBlinkGap();
    } else if (blinkTimer_ >= nextBlink_) {
        ShutEyes(true);
        blinkTimer_ = 0;
        ++blinks_;
    }
}

void CharacterLife::Hop() {
    hopTime_ = 0;
    ++hops_;
}

void CharacterLife::DragGame_OnDropCorrect(Quorvin::DragGame_Child*, Quorvin::DragGame_Parent* target) {
    // Only a drop on one of this character's own slots.
    if (target && target->transform().IsChildOf(transform())) Hop();
}

CharacterLife::Pose CharacterLife::PoseAt(float t, float hop) const {
    Pose p;
    const float sway = swaySeconds > 0 ? std::sin(kTwoPi * t / swaySeconds) : 0.0f;
    p.degrees = swayDegrees * sway;
    // Breathing runs at twice the sway, so the two never line up into a wobble.
    const float b = swaySeconds > 0 ? 0.5f - 0.5f * std::cos(2 * kTwoPi * t / swaySeconds) : 0.0f;
    p.scale = {1, 1 + breath * b};
    if (hop >= 0 && hopSeconds > 0 && hop < hopSeconds) {
        // Up on its toes (taller, narrower), then a little squash, then settled.
        const float k = hop / hopSeconds;
        const float s = -std::sin(kTwoPi * k) * std::sin(kTwoPi * k * 0.5f);
        p.scale.y *= 1 - hopStretch * s;
        p.scale.x *= 1 + hopStretch * 0.5f * s;
    }
    return p;
}

bool CharacterLife::ItemOnItsWay() const {
    const Vector3 at = transform().position();
    for (const Transform* child : transform().children()) {
        if (!child->sceneObject().GetComponent<Quorvin::DragGame_Child>()) continue;
        const Vector3 p = child->position();
        if (Vector2::Distance({p.x, p.y}, {at.x, at.y}) > awayDistance) return true;
    }
    return false;
}

void CharacterLife::OnFrame() {
    if (!started_) return;
    const float dt = Time::deltaTime();
    Blink(dt);
    if (ItemOnItsWay()) return;
    time_ += dt;
    if (hopTime_ >= 0) {
        hopTime_ += dt;
        if (hopTime_ >= hopSeconds) hopTime_ = -1;
    }
    const Pose p = PoseAt(time_, hopTime_);
    transform().SetLocalEulerAngles({0, 0, baseDegrees_ + p.degrees});
    transform().SetLocalScale({baseScale_.x * p.scale.x, baseScale_.y * p.scale.y, baseScale_.z});
}
