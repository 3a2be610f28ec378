/*
 * Runs a two-level menu in which each table entry pairs a label with a function taking the
 * Workspace. runMainMenu loops over the main table, whose entries open a submenu through
 * runSubmenu, and that loops over its own table until selectMenuItem returns 0. Highlighted
 * entries and window tops live in ws.menu, so they outlast a single menu call.
 */
#include "menus/menus.h"

#include "menus/commands.h"
#include "platform/pc_keys.h"
#include "screen/keys.h"

namespace morvale {

const MenuItem mainMenuItems[3] = {
    {" Data Manipulation    ", runDataManipulationMenu},
    {" Network Construction ", runNetworkConstructionMenu},
    {" Network Analysis     ", runNetworkAnalysisMenu},
};
const MenuItem dataMenuItems[2] = {
    {" Read Data File       ", runReadDataFile},
    {" Display Data File    ", runDisplayData},
};
const MenuItem constructionMenuItems[5] = {
    {" Create Network       ", runCreateNetwork},    {" Save Network         ", runSaveNetwork},
    {" Output Comparison    ", runOutputComparison}, {" Set Options          ", runSetOptions},
    {" Show Information     ", runShowInformation},
};
const MenuItem analysisMenuItems[5] = {
    {" Read Saved Network   ", runReadSavedNetwork},   {" Transfer Functions   ", runTransferFunctions},
    {" Graph Network        ", runGraphNetwork},       {" Graph Output         ", runGraphOutput},
    {" Compute Output Value ", runComputeOutputValue},
};

namespace {

constexpr int menuLeft = 36;
constexpr int menuRight = 61;
constexpr int mainMenuLeft = 28;
constexpr int mainMenuRight = 53;

// A menu's frame: a blank line above and below its items.
FrameRect menuWindow(int left, int right, int top, std::span<const MenuItem> items) {
    // Two frame rows and two blank rows join the items, and both ends count: two items from top 10
    // give 10 + 2 + 3 = 15, so rows 10..15.
    return {left, top, right, top + static_cast<int>(items.size()) + 3};
}

// Runs one submenu: its window stays open under the commands it calls.
void runSubmenu(Workspace& ws, std::span<const MenuItem> items, std::int16_t top, std::int16_t& choice) {
    Screen& screen = ws.screen;
    openPopup(screen, menuWindow(menuLeft, menuRight, top, items), "", menuFrame);
    clearWindow(screen);
    do {
        hideCursor(screen);
        // choice refers to a field of ws.menu, so after a command returns the highlight is still
        // on it.
        choice = selectMenuItem(screen, items, choice);
        if (choice != 0) items[static_cast<std::size_t>(choice - 1)].run(ws);
    } while (choice != 0);
    // The loop ends with 0, which is no entry; 1 makes the next opening start on the first item.
    choice = 1;
    closePopup(screen);
}

}  // namespace

void runDataManipulationMenu(Workspace& ws) { runSubmenu(ws, dataMenuItems, ws.menu.dataMenuTop, ws.menu.dataChoice); }

void runNetworkConstructionMenu(Workspace& ws) {
    runSubmenu(ws, constructionMenuItems, ws.menu.constructionMenuTop, ws.menu.constructionChoice);
}

void runNetworkAnalysisMenu(Workspace& ws) {
    runSubmenu(ws, analysisMenuItems, ws.menu.analysisMenuTop, ws.menu.analysisChoice);
}

void runMainMenu(Workspace& ws) {
    Screen& screen = ws.screen;
    openPopup(screen, menuWindow(mainMenuLeft, mainMenuRight, ws.menu.mainMenuTop, mainMenuItems), "", menuFrame);
    clearWindow(screen);
    do {
        hideCursor(screen);
        ws.menu.mainChoice = selectMenuItem(screen, mainMenuItems, ws.menu.mainChoice);
        // Entries count from 1, so 2 runs mainMenuItems[1]; the submenu opens over this window and
        // closes before the call returns.
        if (ws.menu.mainChoice != 0) mainMenuItems[static_cast<std::size_t>(ws.menu.mainChoice - 1)].run(ws);
    } while (ws.menu.mainChoice != 0);
    closePopup(screen);
}

}  // namespace morvale
