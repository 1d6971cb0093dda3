/*
 * After the click, asks the panel registry for the panel named after PanelType::Backrounds, and
 * logs an error when there is no registry.
 */
#include "ui/ButtonShowBackgrounds.h"

#include "game/PanelType.h"
#include "platform/core/Log.h"
#include "ui/PanelAlignController.h"

void ButtonShowBackgrounds::OnButton() {
    ButtonBase::OnButton();
    if (PanelAlignController* panels = PanelAlignController::instance.Get()) panels->ShowPanel(PanelTypeName(PanelType::Backrounds));
    else dressup::Log::Error("ButtonShowBackgrounds: no PanelAlignController in the scene", this);
}
