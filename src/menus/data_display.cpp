/*
 * Shows the loaded data as a table that the user pages through. After asking for the decimal
 * places, runDisplayData measures the column widths once, then alternates between drawing a page
 * and reading a key until Esc. The DataPage carries the position between the two: readPagingKey
 * moves its first row and first X column, and drawDataPage works out from them the last column and
 * row that fit.
 */
#include "menus/data_display.h"

#include <algorithm>
#include <string>

#include "menus/commands.h"
#include "menus/variable_labels.h"
#include "menus/workspace.h"
#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "screen/editor.h"
#include "screen/messages.h"
#include "screen/row_writer.h"

namespace morvale {

namespace {

constexpr FrameRect displayGateBox{19, 14, 61, 16};
constexpr FrameRect decimalsWindow{19, 11, 61, 13};
constexpr FrameRect dataDisplayWindow{5, 3, 76, 23};

constexpr int dataPageRows = 15;
constexpr int maxTableWidth = 50;
constexpr char barCharacter = '\xB3';  // 179
const std::string columnBar = std::string(" ") + barCharacter + " ";

std::size_t index(int i) { return static_cast<std::size_t>(i); }

// A line's number and the bar after it, which the heading leaves blank.
constexpr int rowNumberWidth = 7;

// At width 9, Girth gets four blanks in front and Circumference is cut to Circumfer.
std::string nameOver(std::string_view name, int width) { return padLeft(name.substr(0, index(width)), width); }

// Each name over its column, cut to the column's width and ending where its values end.
void writeNameHeading(RowWriter& heading, const ColumnNames& names, const ColumnWidths& widths, const DataPage& page) {
    // The seven blanks stand over the four characters of the row number and the three of the bar;
    // the blanks after the name stand over the second bar.
    heading.write(labelColours,
                  nameOver(names.y, widths[0]).insert(0, rowNumberWidth, ' ') + std::string(columnBar.size(), ' '));
    for (int x = page.firstShown; x <= page.lastShown; ++x) {
        // Names count from 0 but widths from 1, because widths[0] belongs to Y. The two blanks
        // match the gap after each value.
        heading.write(labelColours, nameOver(names.x[index(x - 1)], widths[index(x)]) + "  ");
    }
}

}  // namespace

// Widths come from the first observation, at index 1: the length of its text plus 5, so 10.3 at
// one decimal gives 9. The decimals must be those the page is later drawn with.
ColumnWidths measureColumnWidths(const DataSet& data, int decimals) {
    ColumnWidths widths{};
    auto width = [decimals](double value) {
        return static_cast<std::uint8_t>(realToText(value, 0, decimals).size() + 5);
    };
    widths[0] = width(data.y[1]);
    for (int v = 1; v <= data.variableCount; ++v) widths[index(v)] = width(data.x[1][index(v)]);
    return widths;
}

void drawDataPage(Screen& screen, const DataSet& data, const ColumnWidths& widths, int decimals, DataPage& page) {
    setTextBackground(screen.console(), pcColour::black);
    clearWindow(screen);

    int sum = widths[0];
    // Takes X columns while their widths, with Y's, total at most 50. If all are 9 wide, Y and
    // four X columns make 45 and a fifth would make 54, so four are shown. The gaps between
    // columns are not counted.
    int v = page.firstShown;
    while (v <= data.variableCount && sum + widths[index(v)] <= maxTableWidth) sum += widths[index(v++)];
    page.lastShown = v - 1;
    // The last page may be short: from row 25 of 31 observations, bottom is 31 and not 39.
    page.bottom = std::min(page.topRow + dataPageRows - 1, static_cast<int>(data.observationCount));

    RowWriter heading(screen, 1, 1);
    if (namesEachVariable(data.names, data.variableCount)) {
        writeNameHeading(heading, data.names, widths, page);
    } else {
        heading.write(labelColours, padLeft("          Y", widths[0] - 2) + "       ");
        for (int x = page.firstShown; x <= page.lastShown; ++x) {
            // The prefix gives up one more place for a two-digit number, so at width 12 both X[9]
            // and X[10] take 14 characters, the same as a value and its gap.
            const int field = widths[index(x)] - (x < 10 ? 2 : 3);
            heading.write(labelColours, padLeft("  X[", field) + intToText(x) + "]  ");
        }
    }
    writeRule(screen, 2);

    for (int r = page.topRow; r <= page.bottom; ++r) {
        RowWriter line(screen, 1, 3 + r - page.topRow);
        // The row whose number equals the training count shows NT in place of that number.
        line.write(labelColours, " " + (r == data.trainingCount ? std::string(" NT") : intToText(r, 3)));
        line.write(ruleColours, columnBar);
        line.write(fieldColours, realToText(data.y[index(r)], widths[0], decimals));
        line.write(ruleColours, columnBar);
        for (int x = page.firstShown; x <= page.lastShown; ++x) {
            line.write(fieldColours, realToText(data.x[index(r)][index(x)], widths[index(x)], decimals));
            line.write(ruleColours, "  ");
        }
    }
    writeRule(screen, 18);
}

// Moves the page for one key and returns that key. A recognised key returns even when the page is
// already at its limit; an unrecognised one is dropped and the wait goes on.
std::uint8_t readPagingKey(Screen& screen, const DataSet& data, DataPage& page) {
    const int observations = data.observationCount;
    for (;;) {
        const std::uint8_t key = readKey(screen.pc);
        switch (key) {
        case scanCode::home: page.topRow = 1, page.firstShown = 1; break;
        case scanCode::up:
            if (page.topRow >= 2) --page.topRow;
            break;
        case scanCode::pageUp: page.topRow = std::max(page.topRow - dataPageRows, 1); break;
        case scanCode::left:
            if (page.firstShown >= 2) --page.firstShown;
            break;
        case scanCode::right:
            if (page.firstShown + 1 <= data.variableCount) ++page.firstShown;
            break;
        // With 31 observations the top row becomes 17, so rows 17 to 31 fill the page; with fewer
        // than 15 it stays at 1.
        case scanCode::end: page.topRow = std::max(observations - (dataPageRows - 1), 1); break;
        case scanCode::down:
            // Stops once the last observation is on the page's bottom row.
            if (page.topRow + dataPageRows <= observations) ++page.topRow;
            break;
        case scanCode::pageDown:
            if (page.topRow + 27 <= observations) {
                page.topRow += dataPageRows;
            } else {
                page.topRow = std::max(observations - (dataPageRows - 1), 1);
            }
            break;
        case charCode::esc: break;
        default: continue;
        }
        return key;
    }
}

void runDisplayData(Workspace& ws) {
    Screen& screen = ws.screen;
    const DataSet& data = ws.data;
    if (!ws.dataLoaded) {
        showErrorBox(screen, displayGateBox, "Data has not been read into memory yet!", 2, 1);
        hideCursor(screen);
        return;
    }

    openPopup(screen, decimalsWindow, " Decimal Places to Display ", dialogFrame);
    setTextBackground(screen.console(), pcColour::black);
    clearWindow(screen);
    setColors(screen, fieldColours);
    std::string text;
    const KeyCode key = editLine(screen, text, 10, 10, 15, 1, EditMode::numeric);
    int decimals = textToInt16(text).value_or(0);
    // An empty, unreadable or zero entry shows one decimal place.
    if (decimals == 0) decimals = 1;
    // Closed before the key is tested, so that Esc leaves no window behind.
    closePopup(screen);
    if (key == kcEsc) {
        hideCursor(screen);
        return;
    }

    openPopup(screen, dataDisplayWindow, " Data Display ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    const ColumnWidths widths = measureColumnWidths(data, decimals);
    DataPage page;
    do {
        drawDataPage(screen, data, widths, decimals, page);
        setColors(screen, messageColours);
        // Written again on each pass, because drawDataPage clears the window.
        writeAt(screen, 10, 19, "Use arrow keys to page through or <Esc> to quit.");
    } while (readPagingKey(screen, data, page) != 27);
    closePopup(screen);
    hideCursor(screen);
}

}  // namespace morvale
