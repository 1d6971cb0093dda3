// CharacterLife: the character is alive on screen. It sways gently and breathes while idle, and
// hops (a quick squash and stretch) when an item is put on it. Only its own transform moves;
// the base pose is taken at start, so the scene's placement stays the resting pose.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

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

    template <class V> void Fields(V& v) {
        v("swayDegrees", swayDegrees);
        v("swaySeconds", swaySeconds);
        v("breath", breath);
        v("hopSeconds", hopSeconds);
        v("hopStretch", hopStretch);
    }
    // Dumps only: the hops so far and the time into the running one (-1: none).
    template <class V> void State(V& v) {
        v("hops", hops_);
        v("hopTime", hopTime_);
    }

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;
    void OnFrame() override;
    // The happy reaction (a drop on this character's slot also starts it).
    void Hop();
    int hops() const { return hops_; }

    // The pose `t` seconds into idle life with a hop `hop` seconds old (-1: none), relative to
    // the resting pose: rotation in degrees and the scale factors.
    struct Pose {
        float degrees = 0;
        dressup::Vector2 scale{1, 1};
    };
    Pose PoseAt(float t, float hop) const;

private:
    void DragGame_OnDropCorrect(Quorvin::DragGame_Child* item, Quorvin::DragGame_Parent* target);

    dressup::Vector3 baseScale_{1, 1, 1};
    float baseDegrees_ = 0;
    bool started_ = false;
    float time_ = 0;
    float hopTime_ = -1;
    int hops_ = 0;
};
