// LevelFeedback: what a child sees and hears for each thing done in a level. A correct drop
// bursts into sparkles on the slot; a miss plays a soft "no" and makes the item's own slot glow
// for a moment (a drop back onto the strip is a change of mind, not a miss); the end of a level
// plays the fanfare and the fireworks (bursting from the window's ribbon). The "wear" sound and
// the window itself stay with GameController.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/scene/SceneData.h"

namespace Quorvin {
class DragGame_Child;
class DragGame_Parent;
}  // namespace Quorvin

class LevelFeedback : public dressup::Component {
public:
    // Seconds each effect copy stays before it is destroyed (its animation is shorter).
    float sparkleSeconds = 0.8f;
    float glowSeconds = 1.1f;
    float fireworksSeconds = 2.0f;

    template <class V> void Fields(V& v) {
        v("sparkleSeconds", sparkleSeconds);
        v("glowSeconds", glowSeconds);
        v("fireworksSeconds", fireworksSeconds);
    }
    // Dumps only: how many of each answer this level run has given.
    template <class V> void State(V& v) {
        v("sparkles", sparkles_);
        v("misses", misses_);
        v("fanfares", fanfares_);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static constexpr const char* kMissSound = "miss";
    static constexpr const char* kFanfareSound = "fanfare";

private:
    void DragGame_OnDropCorrect(Quorvin::DragGame_Child* item, Quorvin::DragGame_Parent* target);
    void DragGame_OnDropWrongOnePar(Quorvin::DragGame_Child* item);
    void ProgressController_OnTimeEnded();
    // A copy of `effect` at `at` (world), destroyed after `seconds`; none without the template.
    dressup::SceneObject* Burst(const dressup::Template* effect, dressup::Vector3 at, float seconds);

    const dressup::Template* sparkle_ = nullptr;
    const dressup::Template* glow_ = nullptr;
    int sparkles_ = 0, misses_ = 0, fanfares_ = 0;
};
