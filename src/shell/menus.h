// The main menu's three submenus and the highlight-bar selector they share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/workspace.h"

namespace morvale {

struct MenuItem {
    std::string_view label;
    void (*run)(Workspace& ws);
};

// Returns the chosen item (1..items.size()), or 0 when the user leaves with Esc.
std::int16_t selectMenuItem(Screen& screen, std::span<const MenuItem> items, std::int16_t remembered);

void runMainMenu(Workspace& ws);
void runDataManipulationMenu(Workspace& ws);
void runNetworkConstructionMenu(Workspace& ws);
void runNetworkAnalysisMenu(Workspace& ws);

extern const MenuItem mainMenuItems[3];
extern const MenuItem dataMenuItems[2];
extern const MenuItem constructionMenuItems[5];
extern const MenuItem analysisMenuItems[5];

}  // namespace morvale
