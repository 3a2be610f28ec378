/*
 * Runs the Set Options dialog: a loop that redraws the six rows with their current values, moves
 * the selection and acts on Enter. Numbers pass from enterNumber to storeOption, which alone
 * checks the range and writes the setting; a refused text brings up optionRangeMessage in an error
 * box and the field is offered again. Rows, labels and item numbers share one numbering from 1, so
 * they have to change together.
 */
#include "shell/commands.h"
#include "shell/options.h"

#include <array>
#include <optional>
#include <string>

#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "platform/real6.h"
#include "screen/editor.h"
#include "screen/keys.h"
#include "shell/messages.h"
#include "shell/workspace.h"

namespace morvale {

namespace {

constexpr int itemCount = 6;
constexpr std::array<std::string_view, itemCount> labels{
    " Output to Printer -   ", " Output to File -      ", " Training Set Size -   ",
    " Minimum Error -       ", " Pctg Improvement -    ", " Max Number of layers -",
};
constexpr int valueColumn = 26;
constexpr int valueWidth = 15;

// Both texts fill the 15 columns of the value field, so that either one covers the other
// completely when the row is redrawn.
std::string_view onOff(bool on) { return on ? "    - ON -     " : "    - OFF -    "; }

std::string valueText(const Workspace& ws, int item) {
    switch (item) {
    case 1: return std::string(onOff(ws.options.echoToPrinter));
    // There is no separate flag for this row: it reads ON exactly while the output file is open.
    case 2: return std::string(onOff(ws.report.echoToFile()));
    case 3: return intToText(ws.data.trainingCount, valueWidth);
    case 4: return realToText(ws.options.minimumError, valueWidth, 7);
    case 5: return realToText(ws.options.percentImprovement, valueWidth, 2);
    default: return intToText(ws.options.maxLayers, valueWidth);
    }
}

void drawOptions(Screen& screen, const Workspace& ws, int selected) {
    setColors(screen, 2, 0);
    hideCursor(screen);
    for (int i = 1; i <= itemCount; ++i) writeClipped(screen, 2, i, 25, labels[static_cast<std::size_t>(i - 1)]);
    setColors(screen, 15, 1);
    for (int i = 1; i <= itemCount; ++i) writeAt(screen, valueColumn, i, valueText(ws, i));
    hideCursor(screen);
    // The selected label is written a second time, now in the colours of the values, which makes
    // it the highlight bar.
    writeClipped(screen, 2, selected, 25, labels[static_cast<std::size_t>(selected - 1)]);
}

void showRangeError(Screen& screen, int item, int observationCount) {
    const std::string message = optionRangeMessage(item, observationCount);
    switch (item) {
    case optionItem::trainingSize: showErrorBox(screen, {19, 9, 61, 15}, message, 5, 3); break;
    case optionItem::minimumError:
    case optionItem::percentImprovement: showErrorBox(screen, {19, 9, 61, 15}, message, 4, 3); break;
    default: showErrorBox(screen, {19, 15, 41, 17}, message, 2, 1); break;
    }
}

// Repeats until a value is stored or Esc is pressed; Esc leaves the setting as it was. The field
// starts blank rather than with the current value, and the item number doubles as its row.
void enterNumber(Screen& screen, RunOptions& options, DataSet& data, int item) {
    std::string text(valueWidth, ' ');
    for (;;) {
        if (editLine(screen, text, valueWidth, valueWidth, valueColumn, item, EditMode::numeric) == kcEsc) return;
        if (storeOption(options, data, item, text)) return;
        showRangeError(screen, item, data.observationCount);
        text.assign(valueWidth, ' ');
    }
}

}  // namespace

// Writes nothing unless the text passes every test for its item, so a refused entry keeps the old
// value. Any item other than maxLayers, trainingSize and minimumError is treated as the
// percentage.
bool storeOption(RunOptions& options, DataSet& data, int item, std::string_view text) {
    if (item == optionItem::maxLayers) {
        const std::optional<std::int16_t> value = textToInt16(text);
        if (!value || *value < 1) return false;
        options.maxLayers = *value;
        return true;
    }
    if (item == optionItem::trainingSize) {
        // Wider than the dialog's field, for the command line's data sets.
        const std::optional<int> value = textToInt(text);
        // The upper limit keeps at least one observation out of the training set: 20 observations
        // allow 6 to 19. With fewer than 7 observations no size passes.
        if (!value || *value < 6 || *value > data.observationCount - 1) return false;
        data.trainingCount = *value;
        // Both counts are set together so that they agree after a change made here.
        data.saved.trainingCount = *value;
        return true;
    }
    const std::optional<double> typed = textToReal(text);
    if (!typed) return false;
    // Typed reals become 6-byte reals before the range test, and so does the
    // bound: a little above 0.005, so a typed 0.005 passes.
    const double value = roundToReal6(*typed);
    if (value < 0.0) return false;
    if (item == optionItem::minimumError) {
        static const double minimumErrorBound = roundToReal6(0.005);
        if (value > minimumErrorBound) return false;
        options.minimumError = value;
    } else {
        // Unlike 0.005, 50.0 is exact in binary, so this bound needs no rounding first.
        if (value > 50.0) return false;
        options.percentImprovement = value;
    }
    return true;
}

// The limits in these texts repeat the tests in storeOption and must follow them. For 20
// observations the training size message says "between 6 and 19".
std::string optionRangeMessage(int item, int observationCount) {
    switch (item) {
    case optionItem::trainingSize: return "Value must be between 6 and " + intToText(observationCount - 1) + "!";
    case optionItem::minimumError: return "Value must be between 0.0 and 0.005!";
    case optionItem::percentImprovement: return "Value must be between 0.0 and 50.00!";
    default: return "Value must be >= 1!";
    }
}

void runSetOptions(Workspace& ws) {
    Screen& screen = ws.screen;
    openPopup(screen, 19, 8, 61, 15, " Set Options ", 14, 15);
    int selected = 1;
    // The background is chosen before clearing because the window is cleared in the current
    // colours.
    setTextBackground(screen.console(), 0);
    clearWindow(screen);
    // Each change is stored as soon as it is made; Esc only closes the dialog and takes nothing
    // back.
    for (;;) {
        drawOptions(screen, ws, selected);
        switch (readKey(screen.pc)) {
        case scanCode::up: selected = selected == 1 ? itemCount : selected - 1; break;
        case scanCode::down: selected = selected == itemCount ? 1 : selected + 1; break;
        case charCode::esc:
            closePopup(screen);
            hideCursor(screen);
            return;
        case charCode::enter:
            if (selected == 1) {
                ws.options.echoToPrinter = !ws.options.echoToPrinter;
            } else if (selected == 2) {
                runOutputFileDialog(ws);
            } else if (selected == 3 && !ws.data.dataLoaded) {
                showDataNotReadBox(screen);  // no size could be accepted: there are no observations
            } else {
                enterNumber(screen, ws.options, ws.data, selected);
            }
            break;
        default: break;
        }
    }
}

}  // namespace morvale
