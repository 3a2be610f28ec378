// The main menu and its three submenus.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "menus/workspace.h"
#include "screen/menu_select.h"

namespace morvale {

struct MenuItem {
    // A view that owns no text, so the characters must outlive the item; string literals do.
    std::string_view label;
    // May be null in a table whose caller only wants the choice, as in the range menu of Output
    // Comparison; the menu loops call it without a test.
    void (*run)(Workspace& ws);
};

void runMainMenu(Workspace& ws);
void runDataManipulationMenu(Workspace& ws);
void runNetworkConstructionMenu(Workspace& ws);
void runNetworkAnalysisMenu(Workspace& ws);

extern const MenuItem mainMenuItems[3];
extern const MenuItem dataMenuItems[2];
extern const MenuItem constructionMenuItems[5];
extern const MenuItem analysisMenuItems[5];

}  // namespace morvale
