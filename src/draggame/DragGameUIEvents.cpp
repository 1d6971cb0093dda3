/*
 * Switches an item between interface images and scene sprites by listening to DragGame's channels
 * while this component is enabled. A drag start turns the sprites on. The switch back waits for
 * the end of the return motion, so the sprites stay visible while the item travels home.
 */
#include "draggame/DragGameUIEvents.h"

#include "draggame/DragGame.h"
#include "draggame/DragGame_Child.h"
#include "platform/core/Log.h"
#include "platform/render/Renderers.h"
#include "platform/ui/UI.h"

namespace Quorvin {

using namespace dressup;

namespace {
// Images and sprites get opposite states, so one flag serves both directions. Only the components
// are toggled; the objects stay active.
void ShowSprites(DragGame_Child& item, bool sprites) {
    for (UIImage* img : item.GetComponentsInChildren<UIImage>(true)) img->SetEnabled(!sprites);
    for (SpriteRenderer* sr : item.GetComponentsInChildren<SpriteRenderer>(true)) sr->SetEnabled(sprites);
}
}  // namespace

void DragGameUIEvents::OnEnable() {
    // The channels are static and can outlive this component, so each Add needs a Remove in
    // OnDisable with the same object and method.
    DragGame::OnDragStartedOnePar.Add(this, &DragGameUIEvents::DragGame_OnDragStartedOnePar);
    DragGame::OnDropWrongAndMoveBackCompleted.Add(this, &DragGameUIEvents::DragGame_OnDropWrongAndMoveBackCompleted);
    DragGame::OnDropWrong.Add(this, &DragGameUIEvents::DragGame_OnDropWrong);
    DragGame::OnDropWrongNoPar.Add(this, &DragGameUIEvents::DragGame_OnDropWrongNoPar);
    DragGame::OnDropWrongOnePar.Add(this, &DragGameUIEvents::DragGame_OnDropWrongOnePar);
}

void DragGameUIEvents::OnDisable() {
    DragGame::OnDragStartedOnePar.Remove(this, &DragGameUIEvents::DragGame_OnDragStartedOnePar);
    DragGame::OnDropWrongAndMoveBackCompleted.Remove(this, &DragGameUIEvents::DragGame_OnDropWrongAndMoveBackCompleted);
    DragGame::OnDropWrong.Remove(this, &DragGameUIEvents::DragGame_OnDropWrong);
    DragGame::OnDropWrongNoPar.Remove(this, &DragGameUIEvents::DragGame_OnDropWrongNoPar);
    DragGame::OnDropWrongOnePar.Remove(this, &DragGameUIEvents::DragGame_OnDropWrongOnePar);
}

void DragGameUIEvents::DragGame_OnDragStartedOnePar(DragGame_Child* item) {
    if (!item) return;
    ShowSprites(*item, true);
    Log::Info("Message " + item->name(), &item->sceneObject());
}

void DragGameUIEvents::DragGame_OnDropWrongAndMoveBackCompleted(DragGame_Child* item) { ReturnImage(item); }

void DragGameUIEvents::ReturnImage(DragGame_Child* item) {
    // Logged even for a null item, which then changes nothing.
    Log::Info("ReturnImage", this);
    if (item) ShowSprites(*item, false);
}

}  // namespace Quorvin
