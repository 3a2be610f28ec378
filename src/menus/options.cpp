/*
 * Lets the user change reporting, training-set and stopping options in one dialog. runSetOptions
 * keeps the highlighted row number, and that same number from 1 to 6 selects the label, the shown
 * value, the setter and the refusal box. Values are read from the Workspace at each redraw, so a
 * change made by a toggle, the file dialog or enterNumber appears on the next pass of the loop.
 */
#include "menus/options.h"
#include "menus/commands.h"

#include <array>
#include <string>

#include "menus/workspace.h"
#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "screen/editor.h"
#include "screen/keys.h"
#include "screen/messages.h"

namespace morvale {

namespace {

constexpr FrameRect optionRefusalBox{19, 9, 61, 15};
constexpr FrameRect numberRefusalBox{19, 15, 41, 17};
constexpr FrameRect optionsWindow{19, 8, 61, 15};

constexpr int itemCount = 6;
// The order fixes the row numbers 1..6 used in valueText, optionItem and runSetOptions; move a
// label and those must follow.
constexpr std::array<std::string_view, itemCount> labels{
    " Output to Printer -   ", " Output to File -      ", " Training Set Size -   ",
    " Minimum Error -       ", " Pctg Improvement -    ", " Max Number of layers -",
};
// runOutputFileDialog writes its ON text at column 26, row 2 of this window with plain numbers, so
// a change to this column must be made there too.
constexpr int valueColumn = 26;
constexpr int valueWidth = 15;

// Both texts fill valueWidth, 15 characters, so either one fully covers the other.
std::string_view onOff(bool on) { return on ? "    - ON -     " : "    - OFF -    "; }

std::string valueText(const Workspace& ws, int item) {
    switch (item) {
    case 1: return std::string(onOff(ws.report.echoToPrinter));
    case 2: return std::string(onOff(ws.report.echoToFile()));
    case 3: return intToText(ws.data.trainingCount, valueWidth);
    case 4: return realToText(ws.stopping.minimumError, valueWidth, 7);
    case 5: return realToText(ws.stopping.percentImprovement, valueWidth, 2);
    default: return intToText(ws.stopping.maxLayers, valueWidth);
    }
}

void drawOptions(Screen& screen, const Workspace& ws, int selected) {
    setColors(screen, labelColours);
    hideCursor(screen);
    for (int i = 1; i <= itemCount; ++i) writeClipped(screen, 2, i, 25, labels[static_cast<std::size_t>(i - 1)]);
    setColors(screen, fieldColours);
    for (int i = 1; i <= itemCount; ++i) writeAt(screen, valueColumn, i, valueText(ws, i));
    hideCursor(screen);
    // Written last, while the field colours are set, this label becomes the highlight; the first
    // loop has already put the previously selected one back in label colours.
    writeClipped(screen, 2, selected, 25, labels[static_cast<std::size_t>(selected - 1)]);
}

// The dialog's row of each numeric item.
namespace optionItem {
constexpr int trainingSize = 3, minimumError = 4, percentImprovement = 5, maxLayers = 6;
}

// An empty Refusal means the text was taken. Rows 1 and 2 have no number and must not come here,
// since default would treat them as the layer limit.
Refusal storeOption(Workspace& ws, int item, std::string_view text) {
    switch (item) {
    case optionItem::trainingSize: return setTrainingSize(ws.data, text);
    case optionItem::minimumError: return setMinimumError(ws.stopping, text);
    case optionItem::percentImprovement: return setPercentImprovement(ws.stopping, text);
    default: return setMaxLayers(ws.stopping, text);
    }
}

void showRefusal(Screen& screen, int item, const std::string& message) {
    switch (item) {
    case optionItem::trainingSize: showErrorBox(screen, optionRefusalBox, message, 5, 3); break;
    case optionItem::minimumError:
    case optionItem::percentImprovement: showErrorBox(screen, optionRefusalBox, message, 4, 3); break;
    default: showErrorBox(screen, numberRefusalBox, message, 2, 1); break;
    }
}

void enterNumber(Workspace& ws, int item) {
    std::string text(valueWidth, ' ');
    for (;;) {
        // Esc returns before storeOption is called, so what was typed is dropped.
        if (editLine(ws.screen, text, valueWidth, valueWidth, valueColumn, item, EditMode::numeric) == kcEsc) return;
        const Refusal refusal = storeOption(ws, item, text);
        if (!refusal) return;
        showRefusal(ws.screen, item, *refusal);
        // A refused entry is blanked, so the next attempt starts from an empty field.
        text.assign(valueWidth, ' ');
    }
}

}  // namespace

void runSetOptions(Workspace& ws) {
    Screen& screen = ws.screen;
    openPopup(screen, optionsWindow, " Set Options ", dialogFrame);
    int selected = 1;
    setTextBackground(screen.console(), pcColour::black);
    clearWindow(screen);
    for (;;) {
        drawOptions(screen, ws, selected);
        switch (readKey(screen.pc)) {
        // The selection wraps round: up from 1 goes to 6, and down from 6 to 1.
        case scanCode::up: selected = selected == 1 ? itemCount : selected - 1; break;
        case scanCode::down: selected = selected == itemCount ? 1 : selected + 1; break;
        case charCode::esc:
            closePopup(screen);
            hideCursor(screen);
            return;
        case charCode::enter:
            if (selected == 1) {
                ws.report.echoToPrinter = !ws.report.echoToPrinter;
            } else if (selected == 2) {
                runOutputFileDialog(ws);
            } else if (selected == 3 && !ws.dataLoaded) {
                showDataNotReadBox(screen);  // no size could be accepted: there are no observations
            } else {
                enterNumber(ws, selected);
            }
            break;
        default: break;
        }
    }
}

}  // namespace morvale
