#include "ui/ButtonUndo.h"

#include "game/GameController.h"
#include "game/UndoHistory.h"
#include "platform/core/Log.h"

void ButtonUndo::OnButton() {
    ButtonBase::OnButton();
    // A drop still gliding onto its slot saves on arrival; taking back under it would leave that
    // save to undo the undo, so the press waits for the arrival.
    if (GameController* game = GameController::instance.Get(); game && game->Snapping()) return;
    UndoHistory* undo = UndoHistory::instance.Get();
    if (!undo) {
        dressup::Log::Error("ButtonUndo: no UndoHistory in the scene, so nothing is taken back", this);
        return;
    }
    undo->Undo();
}
