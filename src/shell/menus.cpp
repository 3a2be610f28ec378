/*
 * Runs the main menu and its submenus as nested loops. Each menu opens a pop-up, asks
 * selectMenuItem for an item number, runs the matching command and asks again until the answer is
 * 0. The choices live in the workspace, so the bar comes back to the item just run. A submenu
 * stays open beneath its commands, and leaving it returns to the main menu's loop.
 */
#include "shell/menus.h"

#include "platform/pc_keys.h"
#include "screen/keys.h"
#include "shell/commands.h"

namespace morvale {

// The labels are padded to one length, 22 characters, so that the highlight bar is equally wide on
// each row.
const std::string_view mainMenuItems[3] = {
    " Data Manipulation    ",
    " Network Construction ",
    " Network Analysis     ",
};
const std::string_view dataMenuItems[2] = {
    " Read Data File       ",
    " Display Data File    ",
};
const std::string_view constructionMenuItems[5] = {
    " Create Network       ", " Save Network         ", " Output Comparison    ",
    " Set Options          ", " Show Information     ",
};
const std::string_view analysisMenuItems[5] = {
    " Read Saved Network   ", " Transfer Functions   ", " Graph Network        ",
    " Graph Output         ", " Compute Output Value ",
};

namespace {

constexpr int menuLeft = 36;
constexpr int menuRight = 61;

// Runs one submenu: its window stays open under the commands it calls.
template <typename RunItem>
void runSubmenu(Workspace& ws, std::span<const std::string_view> items, std::int16_t top, std::int16_t& choice,
                RunItem runItem) {
    Screen& screen = ws.screen;
    // The 3 makes room for the frame and a blank row above and below the items: 5 items from row
    // 10 end at row 18, which leaves 7 interior rows with the items on rows 2 to 6.
    const int bottom = top + static_cast<int>(items.size()) + 3;
    openPopup(screen, menuLeft, top, menuRight, bottom, "", 113, 15);
    clearWindow(screen);
    do {
        hideCursor(screen);
        choice = selectMenuItem(screen, items, choice);
        if (choice != 0) runItem(choice);
    } while (choice != 0);
    // The loop ends with choice at 0, which would highlight nothing at the next opening, so the
    // bar is put back on the first item.
    choice = 1;
    closePopup(screen);
}

}  // namespace

// Redraws the whole list after each key, then writes the current label again in the bar's colours.
// A remembered value outside the list shows no bar; from 0, Down goes to the first item and Up to
// the last.
std::int16_t selectMenuItem(Screen& screen, std::span<const std::string_view> items, std::int16_t remembered) {
    const auto count = static_cast<std::int16_t>(items.size());
    std::int16_t n = remembered;
    for (;;) {
        setColors(screen, 2, 0);
        clearWindow(screen);
        for (std::int16_t i = 1; i <= count; ++i) writeAt(screen, 2, i + 1, items[static_cast<std::size_t>(i - 1)]);
        setColors(screen, 15, 1);
        if (n >= 1 && n <= count) writeAt(screen, 2, n + 1, items[static_cast<std::size_t>(n - 1)]);
        switch (readKey(screen.pc)) {
        // The bar wraps round: with 5 items, Up from 1 gives 5 and Down from 5 gives 1.
        case scanCode::up: n = n - 1 < 1 ? count : static_cast<std::int16_t>(n - 1); break;
        case scanCode::down: n = n + 1 > count ? 1 : static_cast<std::int16_t>(n + 1); break;
        case charCode::esc: return 0;
        case charCode::enter: return n;
        default: break;
        }
    }
}

void runDataManipulationMenu(Workspace& ws) {
    runSubmenu(ws, dataMenuItems, ws.menu.dataMenuTop, ws.menu.dataChoice, [&](int item) {
        if (item == 1) runReadDataFile(ws);
        if (item == 2) runDisplayData(ws);
    });
}

void runNetworkConstructionMenu(Workspace& ws) {
    // The case numbers are 1-based positions in constructionMenuItems, so reordering the labels
    // means reordering the cases as well.
    runSubmenu(ws, constructionMenuItems, ws.menu.constructionMenuTop, ws.menu.constructionChoice, [&](int item) {
        switch (item) {
        case 1: runCreateNetwork(ws); break;
        case 2: runSaveNetwork(ws); break;
        case 3: runOutputComparison(ws); break;
        case 4: runSetOptions(ws); break;
        case 5: runShowInformation(ws); break;
        default: break;
        }
    });
}

void runNetworkAnalysisMenu(Workspace& ws) {
    runSubmenu(ws, analysisMenuItems, ws.menu.analysisMenuTop, ws.menu.analysisChoice, [&](int item) {
        switch (item) {
        case 1: runReadSavedNetwork(ws); break;
        case 2: runTransferFunctions(ws); break;
        case 3: runGraphNetwork(ws); break;
        case 4: runGraphOutput(ws); break;
        case 5: runComputeOutputValue(ws); break;
        default: break;
        }
    });
}

void runMainMenu(Workspace& ws) {
    Screen& screen = ws.screen;
    openPopup(screen, 28, ws.menu.mainMenuTop, 53, ws.menu.mainMenuTop + 6, "", 113, 15);
    clearWindow(screen);
    do {
        hideCursor(screen);
        ws.menu.mainChoice = selectMenuItem(screen, mainMenuItems, ws.menu.mainChoice);
        switch (ws.menu.mainChoice) {
        case 1: runDataManipulationMenu(ws); break;
        case 2: runNetworkConstructionMenu(ws); break;
        case 3: runNetworkAnalysisMenu(ws); break;
        default: break;
        }
    } while (ws.menu.mainChoice != 0);
    closePopup(screen);
}

}  // namespace morvale
