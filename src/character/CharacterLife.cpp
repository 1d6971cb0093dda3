#include "character/CharacterLife.h"

#include <cmath>

#include "draggame/DragGame.h"
#include "draggame/DragGame_Parent.h"
#include "platform/core/Engine.h"

using namespace dressup;
using Quorvin::DragGame;

namespace {
constexpr float kTwoPi = 6.2831853f;
}

void CharacterLife::OnEnable() { DragGame::OnDropCorrect.Add(this, &CharacterLife::DragGame_OnDropCorrect); }

void CharacterLife::OnDisable() {
    DragGame::OnDropCorrect.Remove(this, &CharacterLife::DragGame_OnDropCorrect);
    // Left in its resting pose, so a disabled character is not frozen mid-lean.
    if (started_) {
        transform().SetLocalScale(baseScale_);
        transform().SetLocalEulerAngles({0, 0, baseDegrees_});
    }
}

void CharacterLife::OnStart() {
    baseScale_ = transform().localScale();
    baseDegrees_ = transform().localEulerAngles().z;
    started_ = true;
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

void CharacterLife::OnFrame() {
    if (!started_) return;
    const float dt = Time::deltaTime();
    time_ += dt;
    if (hopTime_ >= 0) {
        hopTime_ += dt;
        if (hopTime_ >= hopSeconds) hopTime_ = -1;
    }
    const Pose p = PoseAt(time_, hopTime_);
    transform().SetLocalEulerAngles({0, 0, baseDegrees_ + p.degrees});
    transform().SetLocalScale({baseScale_.x * p.scale.x, baseScale_.y * p.scale.y, baseScale_.z});
}
