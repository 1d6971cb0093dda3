/*
 * Runs the base button's press handling, then asks the scene's GameController for the outfit,
 * logging an error when none exists.
 */
#include "ui/ButtonSurprise.h"

#include "game/GameController.h"
#include "platform/core/Log.h"

void ButtonSurprise::OnButton() {
    ButtonBase::OnButton();
    GameController* game = GameController::instance.Get();
    if (!game) {
        dressup::Log::Error("ButtonSurprise: no level director in the scene, so no surprise outfit", this);
        return;
    }
    game->DressSurprise();
}
