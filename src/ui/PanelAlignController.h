// PanelAlignController: the registry through which the game shows and hides its sliding panels.
// Placeholder with only the operations the game calls; the panels' owner completes it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "ui/PanelAlign.h"

class PanelAlignController : public dressup::Component {
public:
    static inline dressup::Ref<PanelAlignController> instance;
    std::vector<dressup::Ref<PanelAlign>> list_Panels;

    void OnCreate() override {
        instance = this;
        list_Panels.clear();
        for (PanelAlign* p : dressup::FindObjectsOfType<PanelAlign>()) list_Panels.emplace_back(p);
    }
    void ShowPanel(DecType type) {
        for (const auto& p : list_Panels)
            if (p && p->curDecType == type) {
                p->ShowPanel();
                return;
            }
        dressup::Log::Error("Панель с типом " + DecTypeName(type) + " не найдена!", this);
    }
    void ShowPanel(const std::string& _name) {
        for (const auto& p : list_Panels)
            if (p && p->sceneObject().name == _name) {
                p->ShowPanel();
                return;
            }
        dressup::Log::Error("Панель с именем " + _name + " не найдена!", this);
    }
    void HidePanel(const std::string& _name) {
        for (const auto& p : list_Panels)
            if (p && p->sceneObject().name == _name) p->HidePanel();
    }
    void HideAllPanels() { HideAllPanels(std::vector<std::string>{}); }
    void HideAllPanels(const std::vector<std::string>& except) {
        for (const auto& p : list_Panels)
            if (p && !p->isNeverHide && std::find(except.begin(), except.end(), p->sceneObject().name) == except.end())
                p->HidePanel();
    }
};
