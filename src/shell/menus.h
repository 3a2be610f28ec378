// The main menu's three submenus and the highlight-bar selector they share.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "shell/workspace.h"

namespace morvale {

// Returns the chosen item (1..items.size()), or 0 when the user leaves with Esc.
std::int16_t selectMenuItem(Screen& screen, std::span<const std::string_view> items, std::int16_t remembered);

void runMainMenu(Workspace& ws);
void runDataManipulationMenu(Workspace& ws);
void runNetworkConstructionMenu(Workspace& ws);
void runNetworkAnalysisMenu(Workspace& ws);

extern const std::string_view mainMenuItems[3];
extern const std::string_view dataMenuItems[2];
extern const std::string_view constructionMenuItems[5];
extern const std::string_view analysisMenuItems[5];

}  // namespace morvale
