// SuperchanceMovement: the bonus target's wandering; a faster spin makes it wander faster.
#pragma once

#include "economy/Bot2dMovement.h"
#include "economy/Superchance.h"

class SuperchanceMovement : public Bot2dMovement {
public:
    dressup::Ref<Superchance> superchance;
    float speedMultiplyer = 1.8f;
    float maxSpeed = 3;

    template <class V> void Fields(V& v) {
        Bot2dMovement::Fields(v);
        v("speedMultiplyer", speedMultiplyer);
        v("maxSpeed", maxSpeed);
    }
    // Dumps only: the Superchance on this object, taken on creation.
    template <class V> void State(V& v) {
        Bot2dMovement::State(v);
        v("superchance", superchance);
    }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    // Stands still while an advert covers the screen.
    void OnFrame() override;

private:
    void Superchance_OnSpeedChange(float factor);
};
