/*
 * Runs a colouring session on the last item the character put on. Opening it swaps the item panel
 * for the pencils and subscribes to the buttons that end it; a pencil changes only the look in
 * memory, OK writes that look to the item's file, and cancel reloads the file. The item is not
 * remembered between these steps but looked up each time, so a session must end before the worn
 * items change.
 */
#include "drawing/DrawController.h"

#include "drawing/DrawableItem.h"
#include "game/GameController.h"
#include "game/PanelType.h"
#include "game/UndoHistory.h"
#include "character/JsonData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "toolkit/Extensions.h"
#include "ui/ButtonBase.h"
#include "ui/ButtonColor.h"
#include "ui/ButtonDraw.h"
#include "ui/ButtonDrawCancel.h"
#include "ui/ButtonDrawOK.h"
#include "ui/ButtonMenu.h"
#include "ui/ButtonLook.h"
#include "ui/ButtonShowBackgrounds.h"
#include "ui/ButtonSurprise.h"
#include "ui/ButtonTrash.h"
#include "ui/ButtonUndo.h"
#include "ui/PanelAlignController.h"

using namespace dressup;

namespace {
const std::string kMenuItems = PanelTypeName(PanelType::MenuItems);
const std::string kColors = PanelTypeName(PanelType::Colors);
}  // namespace

void DrawController::OnCreate() {
    list_ButtonColor.clear();
    for (ButtonColor* pencil : FindObjectsOfType<ButtonColor>()) list_ButtonColor.emplace_back(pencil);
}

void DrawController::OnEnable() {
    ButtonDraw::OnDrawBegin.Add(this, &DrawController::ButtonDraw_OnDrawBegin);
    ButtonColor::OnColorSelected.Add(this, &DrawController::ButtonColor_OnColorSelected);
    ButtonDrawOK::OnDrawOK.Add(this, &DrawController::ButtonDrawOK_OnDrawOK);
    ButtonDrawCancel::OnDrawCancel.Add(this, &DrawController::ButtonDrawCancel_OnDrawCancel);
}

void DrawController::OnDisable() {
    // The top-bar subscriptions exist only during a session and are kept apart from the four
    // below, so they need their own removal.
    StopListeningToTopBar();
    ButtonDraw::OnDrawBegin.Remove(this, &DrawController::ButtonDraw_OnDrawBegin);
    ButtonColor::OnColorSelected.Remove(this, &DrawController::ButtonColor_OnColorSelected);
    ButtonDrawOK::OnDrawOK.Remove(this, &DrawController::ButtonDrawOK_OnDrawOK);
    ButtonDrawCancel::OnDrawCancel.Remove(this, &DrawController::ButtonDrawCancel_OnDrawCancel);
}

DrawableItem* DrawController::LastDrawableItem() const {
    GameController* game = GameController::instance.Get();
    if (!game || !game->character) return nullptr;
    // Only the very last item counts: with a drawable dress put on first and a plain hat after it,
    // the result is null.
    DecorItem* last = game->character->GetLastItem();
    return last ? Extensions::DrawableItem(last) : nullptr;
}

void DrawController::DeactivateAllPencils() {
    for (const Ref<ButtonColor>& pencil : list_ButtonColor)
        if (pencil) pencil->SetEnabled(false);
}

void DrawController::ShowItemsHideColors() {
    if (PanelAlignController* panels = PanelAlignController::instance.Get()) {
        panels->ShowPanel(kMenuItems);
        panels->HidePanel(kColors);
    }
}

void DrawController::ButtonDraw_OnDrawBegin(ButtonDraw*) {
    PanelAlignController* panels = PanelAlignController::instance.Get();
    // Checked before anything changes, so a scene without panels never gets an item in edit state
    // with no pencils to use.
    if (!panels) {
        Log::Error("DrawController: no PanelAlignController in the scene, so the drawing mode cannot open", this);
        return;
    }
    panels->HideAllPanels();
    panels->ShowPanel(kColors);
    if (DrawableItem* item = LastDrawableItem()) {
        item->StartEdit();
        // A new session starts with no pencil marked, even if the last one ended with one chosen.
        DeactivateAllPencils();
        ListenToTopBar();
    } else {
        // With nothing to colour, the pencil panel just shown is swapped back for the items, and
        // no top-bar button is listened to.
        ShowItemsHideColors();
    }
}

void DrawController::ListenToTopBar() {
    // Pressing the drawing button again during a session would otherwise add a second handler to
    // each button.
    StopListeningToTopBar();
    // The buttons that leave the mode: for the map, the bin, the background panel, and undo, the
    // dice and the hangers (they change what is worn). The camera and the coin offer leave it open
    // beneath them.
    for (ButtonBase* button : FindObjectsOfType<ButtonBase>()) {
        if (!dynamic_cast<ButtonMenu*>(button) && !dynamic_cast<ButtonTrash*>(button) &&
            !dynamic_cast<ButtonShowBackgrounds*>(button) && !dynamic_cast<ButtonUndo*>(button) &&
            !dynamic_cast<ButtonSurprise*>(button) && !dynamic_cast<ButtonLook*>(button))
            continue;
        // Before the button's own action: the item has its stored look back when, say, the bin
        // sends it home.
        const int token = button->OnButtonClick.Add(*this, [this](ButtonBase&) { Cancel(); });
        // The handler is a lambda, so the token is the only means to remove it later; the button
        // is held by a Ref because it may be gone by then.
        topBar_.emplace_back(button, token);
    }
}

void DrawController::StopListeningToTopBar() {
    for (auto& [button, token] : topBar_)
        if (button) button->OnButtonClick.Remove(token);
    topBar_.clear();
}

void DrawController::ButtonColor_OnColorSelected(Color color, ButtonColor* pencil) {
    // Clearing all first keeps at most one pencil marked. A null pencil leaves none marked, yet
    // the colour is still applied.
    DeactivateAllPencils();
    if (pencil) pencil->SetEnabled(true);
    if (DrawableItem* item = LastDrawableItem()) item->SetColor(color);
}

void DrawController::ButtonDrawOK_OnDrawOK(ButtonDrawOK*) {
    StopListeningToTopBar();
    if (DrawableItem* item = LastDrawableItem()) {
        // The look stored before (a plain one when none was): undo stores it again.
        const auto before = JsonData::LoadFile<DrawableItemParams>(item->path());
        // Overwrites the file, which is why the earlier look is read before this call.
        item->Save();
        const DrawableItemParams& after = item->drawableItemParams;
        // Opening the mode and pressing OK without a pencil still counts as a change if nothing
        // was stored: the image name goes from empty to "ImgEditable". Confirming the stored
        // colour again adds no undo step.
        const bool changed = before.activeObjName != after.activeObjName || !(before.color == after.color);
        // Without a path, Save stores nothing and Store returns at once, so an undo step would
        // have no effect.
        if (UndoHistory* undo = UndoHistory::instance.Get(); undo && changed && !item->path().empty()) {
            // The step may run long after this call, so it holds a Ref and its own copy of the old
            // look; if the item is gone, it does nothing.
            Ref<DrawableItem> back(item);
            undo->Push("colour", [back, before] {
                if (DrawableItem* i = back.Get()) i->Store(before);
            });
        }
    }
    ShowItemsHideColors();
}

void DrawController::ButtonDrawCancel_OnDrawCancel(ButtonDrawCancel*) { Cancel(); }

void DrawController::Cancel() {
    // When a top-bar button triggers the cancel, this removes the very handler that is running, so
    // nothing captured by that handler may be used afterwards.
    StopListeningToTopBar();
    ShowItemsHideColors();
    // Init reads the file again, which drops a tried colour: with red stored and blue tried, the
    // item goes back to red.
    if (DrawableItem* item = LastDrawableItem()) item->Init();
}
