/*
 * Passes show and hide requests on to the panels that OnCreate collected. Each lookup walks that
 * list in order and compares either the slot type or the object's name. A show that finds no match
 * logs an error, while a hide that finds none does nothing and says nothing.
 */
#include "ui/PanelAlignController.h"

#include <algorithm>

#include "audio/AudioController.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

using namespace dressup;

void PanelAlignController::OnCreate() {
    instance = this;
    // Emptied first, so that a repeated creation does not list a panel twice.
    list_Panels.clear();
    for (PanelAlign* panel : FindObjectsOfType<PanelAlign>()) list_Panels.emplace_back(panel);
}

void PanelAlignController::ShowPanel(DecType type) {
    for (const Ref<PanelAlign>& panel : list_Panels) {
        // The reference is tested before it is used, since the list can hold empty entries; the
        // short-circuit keeps the type from being read through one.
        if (!panel || panel->curDecType != type) continue;
        // Started only after a match, so a request for an absent slot logs an error without a
        // sound.
        AudioController::Play("panel_Appear").Group(StreamGroup::FX).Start();
        panel->ShowPanel();
        return;
    }
    Log::Error("Панель с типом " + DecTypeName(type) + " не найдена!", this);
}

void PanelAlignController::ShowPanel(const std::string& _name) {
    for (const Ref<PanelAlign>& panel : list_Panels) {
        if (!panel || panel->sceneObject().name != _name) continue;
        panel->ShowPanel();
        return;
    }
    Log::Error("Панель с именем " + _name + " не найдена!", this);
}

void PanelAlignController::HidePanel(DecType type) {
    for (const Ref<PanelAlign>& panel : list_Panels)
        if (panel && panel->curDecType == type) panel->HidePanel();
}

void PanelAlignController::HidePanel(const std::string& _name) {
    for (const Ref<PanelAlign>& panel : list_Panels)
        if (panel && panel->sceneObject().name == _name) panel->HidePanel();
}

void PanelAlignController::HideAllPanels() {
    for (const Ref<PanelAlign>& panel : list_Panels)
        if (panel && !panel->isNeverHide) panel->HidePanel();
}

void PanelAlignController::HideAllPanels(const std::vector<std::string>& except) {
    for (const Ref<PanelAlign>& panel : list_Panels) {
        if (!panel || panel->isNeverHide) continue;
        // Exact, case-sensitive names; a name in `except` that no panel bears has no effect.
        if (std::find(except.begin(), except.end(), panel->sceneObject().name) != except.end()) continue;
        panel->HidePanel();
    }
}
