// Superchance: the spinning bonus target. Each paying tap adds rotAddValue to the spin; the spin
// decays toward rotMin, faster when it is fast. At rotMax or above taps pay nothing. The spin
// factor drives the target's size here and, through OnSpeedChange, its animation and wandering.
#pragma once

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/event/Event.h"

namespace dressup {
struct Template;
}

class Superchance : public dressup::Component {
public:
    using HitChance = dressup::Event<Superchance*, int>;  // (target, amount)
    static inline HitChance OnHitChance;
    // Every frame, the spin factor of this target (not class-level: subscribe to one target).
    dressup::Event<float> OnSpeedChange;

    int moneyReward = 1;
    bool isUseRotate = false;
    float rotSpeed = 100;  // degrees per second
    float rotMin = 100;
    float rotMax = 2500;
    float rotDecrementSpeed = 10;
    float rotAddValue = 100;

    template <class V> void Fields(V& v) {
        v("moneyReward", moneyReward);
        v("isUseRotate", isUseRotate);
        v("rotSpeed", rotSpeed);
        v("rotMin", rotMin);
        v("rotMax", rotMax);
        v("rotDecrementSpeed", rotDecrementSpeed);
        v("rotAddValue", rotAddValue);
    }
    // Dumps only: taken and loaded on creation; the channel is shown as its handler count.
    template <class V> void State(V& v) {
        v("obj2", obj2);
        v("srcGoItemDrop", srcGoItemDrop);
        v("srcGoPickItem", srcGoPickItem);
        v("OnSpeedChange", OnSpeedChange.size());
    }

    void OnCreate() override;
    void OnFrame() override;
    // A tap at that world point.
    virtual void Hit(dressup::Vector2 point);

    // Seconds the tap effects stay.
    static constexpr float kEffectSeconds = 5.0f;

private:
    dressup::Ref<dressup::Transform> obj2;
    const dressup::Template* srcGoItemDrop = nullptr;
    const dressup::Template* srcGoPickItem = nullptr;
    static inline dressup::ResetHook resetChannel_{[] { OnHitChance.Clear(); }};
};
