// PanelAlignController: the scene's one registry of sliding panels. It lists the panels that are
// active when it is created (the list is never refreshed) and finds them by the clothing slot
// they hold or by their object's name. Show operations take the first match, hide operations
// every match.
#pragma once

#include <string>
#include <vector>

#include "character/DecType.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "ui/PanelAlign.h"

class PanelAlignController : public dressup::Component {
public:
    // The scene's registry; none when the scene has none.
    static inline dressup::Ref<PanelAlignController> instance;
    // Every active panel of the scene when the registry was created, in scene order.
    std::vector<dressup::Ref<PanelAlign>> list_Panels;

    template <class V> void Fields(V& v) { v("list_Panels", list_Panels); }

    void OnCreate() override;

    // The first panel of that slot, with the "panel_Appear" sound.
    void ShowPanel(DecType type);
    // The first panel so named, without a sound.
    void ShowPanel(const std::string& _name);
    void HidePanel(DecType type);
    void HidePanel(const std::string& _name);
    // Every panel but the never-hiding ones (and, in the second form, those named in `except`).
    void HideAllPanels();
    void HideAllPanels(const std::vector<std::string>& except);
};
