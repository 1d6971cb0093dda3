// PanelType: the names of the tool panels, used as text with the panel registry.
#pragma once

#include <cstdint>
#include <string>

enum class PanelType : std::int32_t { MenuItems = 0, Colors = 1, MainPanel = 2, Backrounds = 3 };

// "MenuItems", "Colors", "MainPanel", "Backrounds"; the number as text outside the list.
inline std::string PanelTypeName(PanelType type) {
    switch (type) {
        case PanelType::MenuItems: return "MenuItems";
        case PanelType::Colors: return "Colors";
        case PanelType::MainPanel: return "MainPanel";
        case PanelType::Backrounds: return "Backrounds";
    }
    return std::to_string(static_cast<std::int32_t>(type));
}
