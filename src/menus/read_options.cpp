/*
 * Lets the user settle which part of a data file is to be read and writes the answers straight
 * into the caller's selection. runReadOptionsDialog alternates between a full redraw and one key.
 * Enter on a range item opens a popup that runRangeEntry drives for rows and columns alike, with a
 * RangeEntry supplying the texts, boxes and limit test; the Y column has a simpler popup. Both
 * popups edit the selection through references, so they remember the old values and put them back
 * on Esc.
 */
#include "menus/read_options.h"

#include <optional>
#include <string>
#include <string_view>

#include "dataset/rules.h"
#include "platform/numtext.h"
#include "platform/pc_keys.h"
#include "screen/editor.h"
#include "screen/messages.h"

namespace morvale {

namespace {

constexpr FrameRect yColumnWindow{30, 18, 62, 20};
constexpr FrameRect yColumnRefusalBox{26, 20, 66, 22};
constexpr FrameRect readOptionsWindow{19, 13, 61, 18};

constexpr char rangeLine = '\xC4';   // 196, a horizontal line
constexpr char rangeArrow = '\x1A';  // 26, a right arrow

// All four are padded to 23 characters, so the highlight is equally wide on each row. Written from
// column 2 they end at column 24, short of the values at column 26.
constexpr std::string_view optionItems[4] = {
    " Accept Current Options",
    " Observations (Rows)   ",
    " X Variables (Columns) ",
    " Y Variable (Column)   ",
};

// Both forms are 15 characters, the width drawOptions gives them, so a new text covers the old one
// completely. A range of three-digit numbers adds up as 1 + 3 + 2 + 2 + 2 + 3 + 2.
std::string rangeText(int first, int last) {
    if (first == noRangeChosen) return "          ALL  ";
    return " " + intToText(first, 3) + "  " + rangeLine + rangeArrow + "  " + intToText(last, 3) + "  ";
}

// A blank three-digit field; what is not a number counts as 0.
struct NumberEntry {
    // The key that ended the edit; callers test it for Esc before they use the value.
    KeyCode key;
    std::int16_t value;
};

NumberEntry editNumber(Screen& screen, int x, int y) {
    std::string text = "   ";
    const KeyCode key = editLine(screen, text, 3, 3, x, y, EditMode::numeric);
    return {key, textToInt16(text).value_or(0)};
}

// What differs between the row and the column dialog. refusal returns an empty result for a range
// it accepts; otherwise badRange picks which of the two boxes carries the message.
struct RangeEntry {
    FrameRect window;
    std::string_view firstLabel;
    std::string_view lastLabel;         // with two blanks at the end
    std::string_view lastLabelEditing;  // with one
    FrameRect badRangeBox;
    FrameRect sizeBox;
    std::optional<RangeRefusal> (*refusal)(PositionRange range, int most);
    int most;
};

const RangeEntry rowEntry{
    {30, 16, 62, 19}, "First Observation Row ", "Last Observation Row  ", "Last Observation Row ",
    {30, 19, 62, 21}, {19, 19, 64, 21},         refuseRowRange,           maxObservations,
};

const RangeEntry columnEntry{
    {30, 17, 62, 20}, "First Variable Column ", "Last Variable Column  ", "Last Variable Column ",
    {30, 20, 62, 22}, {18, 20, 66, 22},         refuseColumnRange,        maxVariables,
};

void showDialogError(Screen& screen, FrameRect box, std::string_view message) {
    showErrorBox(screen, box, message, 2, 1, dialogErrorFrame);
}

// Runs until the range is accepted or Esc is pressed in the first field, which restores both ends.
// Esc in the last field starts over at the first, with both fields blank. A refused pair stays in
// first and last until it is typed over, so the remembered values are the way back to the old
// range.
void runRangeEntry(Screen& screen, const RangeEntry& entry, int& first, int& last) {
    const int rememberedFirst = first;
    const int rememberedLast = last;
    openPopup(screen, entry.window, "", untitledDialogFrame);
    for (;;) {
        setColors(screen, labelColours);
        clearWindow(screen);
        writeAt(screen, 2, 1, entry.firstLabel);
        writeAt(screen, 2, 2, entry.lastLabel);
        setColors(screen, fieldColours);
        // clearWindow has just wiped the last field in the label colours; this paints its three
        // columns as a field while the first one is being edited.
        writeAt(screen, 27, 2, "   ");
        const NumberEntry firstEntry = editNumber(screen, 27, 1);
        if (firstEntry.key == kcEsc) {
            first = rememberedFirst;
            last = rememberedLast;
            break;
        }
        first = firstEntry.value;
        setColors(screen, labelColours);
        writeAt(screen, 2, 2, entry.lastLabelEditing);
        setColors(screen, fieldColours);
        const NumberEntry lastEntry = editNumber(screen, 27, 2);
        if (lastEntry.key == kcEsc) continue;
        last = lastEntry.value;
        const std::optional<RangeRefusal> refusal = entry.refusal({first, last}, entry.most);
        if (!refusal) break;
        showDialogError(screen, refusal->badRange ? entry.badRangeBox : entry.sizeBox, refusal->message);
    }
    closePopup(screen);
}

void runYColumnEntry(Screen& screen, int& yColumn) {
    const int remembered = yColumn;
    openPopup(screen, yColumnWindow, "", untitledDialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    writeAt(screen, 2, 1, "Y Variable Column ");
    setColors(screen, fieldColours);
    for (;;) {
        const NumberEntry entry = editNumber(screen, 27, 1);
        if (entry.key == kcEsc) {
            yColumn = remembered;
            break;
        }
        yColumn = entry.value;
        // A blank field comes back as 0, so it is refused like a typed 0. The refused number is
        // already in yColumn, which is why Esc must still restore the remembered one.
        if (yColumn >= 1) break;
        showDialogError(screen, yColumnRefusalBox, "Value entered less than 1, try again.");
    }
    closePopup(screen);
}

void drawOptions(Screen& screen, const DataSelection& selection, int currentItem) {
    setColors(screen, labelColours);
    hideCursor(screen);
    for (int i = 1; i <= 4; ++i) writeClipped(screen, 2, i, 25, optionItems[i - 1]);
    setColors(screen, fieldColours);
    writeClipped(screen, 26, 2, 15, rangeText(selection.firstRow, selection.lastRow));
    writeClipped(screen, 26, 3, 15, rangeText(selection.firstColumn, selection.lastColumn));
    // 13 places and two blanks put the last digit in column 38, under the last digits of the two
    // ranges.
    writeClipped(screen, 26, 4, 15, intToText(selection.yColumn, 13) + "  ");
    hideCursor(screen);
    // The current item is written a second time, now in the field colours: that is the highlight.
    // It must come after the loop that draws all four in the label colours.
    writeClipped(screen, 2, currentItem, 25, optionItems[currentItem - 1]);
}

}  // namespace

bool runReadOptionsDialog(Screen& screen, DataSelection& selection) {
    selection = DataSelection{};
    openPopup(screen, readOptionsWindow, " Read Options ", dialogFrame);
    setTextBackground(screen.console(), pcColour::black);
    clearWindow(screen);
    int currentItem = 1;
    bool accepted = false;
    for (bool done = false; !done;) {
        drawOptions(screen, selection, currentItem);
        switch (readKey(screen.pc)) {
        // Items run from 1 to 4 and wrap: up from 1 goes to 4, down from 4 to 1.
        case scanCode::up: currentItem = currentItem == 1 ? 4 : currentItem - 1; break;
        case scanCode::down: currentItem = currentItem == 4 ? 1 : currentItem + 1; break;
        // Changes already made in the popups stay in the selection, so the caller has to go by the
        // false result.
        case charCode::esc: done = true; break;
        case charCode::enter:
            switch (currentItem) {
            case 1: done = accepted = true; break;
            case 2: runRangeEntry(screen, rowEntry, selection.firstRow, selection.lastRow); break;
            case 3: runRangeEntry(screen, columnEntry, selection.firstColumn, selection.lastColumn); break;
            case 4: runYColumnEntry(screen, selection.yColumn); break;
            }
            break;
        default: break;
        }
    }
    closePopup(screen);
    hideCursor(screen);
    return accepted;
}

}  // namespace morvale
