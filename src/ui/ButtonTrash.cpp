/*
 * After the click, has the level's character remove all its items; without a GameController or a
 * character it only logs an error.
 */
#include "ui/ButtonTrash.h"

#include "game/GameController.h"
#include "platform/core/Log.h"

void ButtonTrash::OnButton() {
    ButtonBase::OnButton();
    GameController* game = GameController::instance.Get();
    if (!game || !game->character) {
        dressup::Log::Error("ButtonTrash: no level director with a character, so nothing is taken off", this);
        return;
    }
    game->character->RemoveAllItems();
}
