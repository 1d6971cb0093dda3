/*
 * Asks the level director to switch looks on a press, and shows the "Chosen" mark by listening to
 * OnLookChanged while enabled.
 */
#include "ui/ButtonLook.h"

#include "character/Looks.h"
#include "game/GameController.h"
#include "platform/core/Log.h"

using namespace dressup;

void ButtonLook::OnCreate() {
    ButtonBase::OnCreate();
    chosen_ = sceneObject().FindChild("Chosen", true);
}

void ButtonLook::OnEnable() {
    GameController::OnLookChanged.Add(this, &ButtonLook::ShowChosen);
    GameController* game = GameController::instance.Get();
    // The event tells only of changes, so the current look is read on enabling. With no director
    // or character, look 1 counts as chosen.
    ShowChosen(game && game->character ? Looks::Chosen(game->character->name()) : 1);
}

void ButtonLook::OnDisable() { GameController::OnLookChanged.Remove(this, &ButtonLook::ShowChosen); }

void ButtonLook::ShowChosen(int chosen) {
    if (SceneObject* mark = chosen_.Get()) mark->SetActive(chosen == look);
}

void ButtonLook::OnButton() {
    ButtonBase::OnButton();
    GameController* game = GameController::instance.Get();
    if (!game) {
        Log::Error("ButtonLook: no level director in the scene, so the look is not changed", this);
        return;
    }
    // The mark is not touched here; it moves when OnLookChanged reaches ShowChosen.
    game->SwitchLook(look);
}
