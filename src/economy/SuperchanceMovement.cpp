/*
 * Sets the inherited moveSpeed from the spin factor that the Superchance on the same object sends,
 * and leaves the walking itself to Bot2dMovement.
 */
#include "economy/SuperchanceMovement.h"

#include "platform/core/Log.h"
#include "toolkit/ModalWindows.h"

using namespace dressup;

void SuperchanceMovement::OnCreate() {
    superchance = GetComponent<Superchance>();
    if (!superchance) Log::Error("SuperchanceMovement: no Superchance on this object, so the speed never changes", this);
}

void SuperchanceMovement::OnEnable() {
    if (superchance) superchance->OnSpeedChange.Add(this, &SuperchanceMovement::Superchance_OnSpeedChange);
}

void SuperchanceMovement::OnDisable() {
    if (superchance) superchance->OnSpeedChange.Remove(this, &SuperchanceMovement::Superchance_OnSpeedChange);
}

void SuperchanceMovement::OnFrame() {
    if (ModalWindows::IsCoverUp()) return;
    Bot2dMovement::OnFrame();
}

void SuperchanceMovement::Superchance_OnSpeedChange(float factor) {
    // With the defaults, a factor of 1.52 gives about 2.74; the cap of 3 needs about 1.67.
    moveSpeed = Clamp(speedMultiplyer * factor, 1.0f, maxSpeed);
}
