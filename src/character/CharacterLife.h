// CharacterLife: the character is alive on screen. It sways gently, breathes and blinks while
// idle, and hops (a quick stretch and squash) when an item is put on it. Only its own transform
// moves; the base pose is taken at start, so the scene's placement stays the resting pose. The
// blink shows the sprite of the child "Eyes_Closed" (the shut eyes over the base) for a moment.
// While an item already hung on the character is still far from it (an outfit waiting to fly in
// from its strip), the sway and breath hold still, so nothing on its way is swung about.
#pragma once

#include <cstddef>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Renderers.h"

namespace Quorvin {
class DragGame_Child;
class DragGame_Parent;
}  // namespace Quorvin

class CharacterLife : public dressup::Component {
public:
    float swayDegrees = 1.2f;    // the largest lean either way
    float swaySeconds = 3.4f;    // one full sway
    float breath = 0.012f;       // how much taller at the top of a breath (fraction)
    float hopSeconds = 0.4f;     // the happy reaction's length
    float hopStretch = 0.07f;    // how much taller at its top (fraction)
    float blinkEveryMin = 2.5f;  // seconds between two blinks, drawn from this range
    float blinkEveryMax = 5.5f;
    float blinkSeconds = 0.15f;  // how long the eyes stay shut
    float awayDistance = 4.0f;   // world units: an item farther than this is still on its way

    template <class V> void Fields(V& v) {
        v("swayDegrees", swayDegrees);
        v("swaySeconds", swaySeconds);
        v("breath", breath);
        v("hopSeconds", hopSeconds);
        v("hopStretch", hopStretch);
        v("blinkEveryMin", blinkEveryMin);
        v("blinkEveryMax", blinkEveryMax);
        v("blinkSeconds", blinkSeconds);
        v("awayDistance", awayDistance);
    }
    // Dumps only: the hops so far and the time into the running one (-1: none).
    template <class V> void State(V& v) {
        v("hops", hops_);
        v("hopTime", hopTime_);
        v("blinks", blinks_);
        v("eyesClosed", eyes_ && eyes_->enabled());
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    // The happy reaction (a drop on this character's slot also starts it).
    void Hop();
    int hops() const { return hops_; }
    int blinks() const { return blinks_; }

    // The pose `t` seconds into idle life with a hop `hop` seconds old (-1: none), relative to
    // the resting pose: rotation in degrees and the scale factors.
    struct Pose {
        float degrees = 0;
        dressup::Vector2 scale{1, 1};
    };
    Pose PoseAt(float t, float hop) const;

private:
    void DragGame_OnDropCorrect(Quorvin::DragGame_Child* item, Quorvin::DragGame_Parent* target);
    void Blink(float dt);
    void ShutEyes(bool shut);
    bool ItemOnItsWay() const;
    float NextBlinkGap();

    dressup::Vector3 baseScale_{1, 1, 1};
    float baseDegrees_ = 0;
    bool started_ = false;
    float time_ = 0;
    float hopTime_ = -1;
    int hops_ = 0;
    dressup::Ref<dressup::SpriteRenderer> eyes_;
    float blinkTimer_ = 0;
    float nextBlink_ = 0;
    int blinks_ = 0;
    std::size_t rhythm_ = 0;
};
