/*
 * Reads a data file while a window shows its name, then turns the outcome into boxes the user
 * answers. readDataFile picks the CSV reader or the program's own by the file name and closes its
 * window before returning. reportReadStatus takes the result from there: statusBox, csvFaultBox
 * and missingYBox just compose a StatusBox, and askToGoOn draws it and waits for the key. Adding a
 * status therefore means adding a box, not new screen code.
 */
#include "menus/read_window.h"

#include <iterator>
#include <string>
#include <vector>

#include "dataset/csv_reader.h"
#include "platform/numtext.h"
#include "screen/keys.h"
#include "screen/messages.h"
#include "screen/shown_name.h"

namespace morvale {

namespace {

constexpr FrameRect loadingWindow{19, 13, 61, 15};

}  // namespace

SelectionRead readDataFile(Screen& screen, DataSet& data, std::istream& file, std::string_view name,
                           const DataSelection& selection) {
    openPopup(screen, loadingWindow, " Loading Data File ", dialogFrame);
    setColors(screen, fieldColours);
    clearWindow(screen);
    // The window is 41 columns wide inside, with column 21 in the middle. A name of 27 characters
    // starts at 21 - 13 = 8 and ends at 34; one of 7 starts at 18 and ends at 24.
    const std::string shown = shownName(name).substr(0, 27);
    writeAt(screen, 21 - static_cast<int>(shown.size()) / 2, 1, shown);
    // Puts the window on the display before the read begins; the CSV branch does not present again
    // until it is done.
    presentNow(screen.pc);
    SelectionRead read;
    if (isCsvFileName(name)) {
        // The CSV reader works on the whole text in memory, while the program's own format is read
        // from the stream, with a callback that keeps the screen refreshed.
        const std::string text{std::istreambuf_iterator<char>(file), {}};
        read = readCsvSelection(text, delimiterForName(name), selection, data);
    } else {
        read.result = readObservations(file, selection, ReadLimits{}, data, [&screen] { presentSoon(screen.pc); });
        // Names left in data by an earlier CSV file would otherwise be shown for this one.
        data.names = {};
    }
    closePopup(screen);
    return read;
}

namespace {

constexpr std::uint8_t escKey = 27;

struct BoxLine {
    int row;
    std::string text;
};

struct StatusBox {
    FrameRect frame;
    std::vector<BoxLine> lines;
    bool offersToGoOn;  // Esc gives up, any other key goes on; otherwise only "Press any key"
};

constexpr FrameRect illegalNumberFrame{9, 13, 72, 20};
// The frame has 72 - 9 - 1 = 62 columns inside and the text starts in the second, which leaves 61.
constexpr int boxTextWidth = 61;
const std::string fixAndRetryLine = "Exit this program, fix the error, then try again !";

// A cell's column by its name where the line has room for it, else by its position.
std::string columnLine(const CsvFault& fault, int column) {
    const std::string label = "Col: ";
    // The label takes 5 of the 61 columns, so a name of up to 56 characters is shown whole. A
    // longer one is not cut: the column's number replaces it.
    const bool nameFits = !fault.columnName.empty() && label.size() + fault.columnName.size() <= boxTextWidth;
    return label + (nameFits ? fault.columnName : intToText(column));
}

StatusBox csvFaultBox(const DataReadResult& result, const CsvFault& fault) {
    if (fault.kind == CsvFaultKind::form) {
        // The fault's text is split over two lines: 80 characters give 61 and 19, and what lies
        // beyond 122 is dropped. The size test before the second substr is needed because a start
        // position past the end of the string throws.
        const std::string& text = fault.text;
        return {illegalNumberFrame,
                {{1, "The input file cannot be read as a table:"},
                 {3, text.substr(0, boxTextWidth)},
                 {4, text.size() > boxTextWidth ? text.substr(boxTextWidth, boxTextWidth) : ""},
                 {6, fixAndRetryLine}},
                false};
    }
    return {
        illegalNumberFrame,
        {{1, fault.kind == CsvFaultKind::emptyCell ? "An empty cell was found where a number belongs."
                                                   : "Illegal characters were found in a number in the input file."},
         {3, "Row: " + intToText(result.errorLine)},
         {4, columnLine(fault, result.errorColumn)},
         {6, fixAndRetryLine}},
        false};
}

StatusBox statusBox(const DataReadResult& result, const CsvFault& fault) {
    // A CSV fault goes first, since its box can say more than the one for the bare status: an
    // empty cell, the column's name or the reader's own text.
    if (fault.kind != CsvFaultKind::none) return csvFaultBox(result, fault);
    const std::string maxVariablesText = intToText(maxVariables);
    const std::string maxObservationsText = intToText(maxObservations);
    switch (result.status) {
    case ReadStatus::illegalNumber:
        return {illegalNumberFrame,
                {{1, "Illegal characters were found in a number in the input file."},
                 {3, "Row: " + intToText(result.errorLine)},
                 {4, "Col: " + intToText(result.errorColumn)},
                 {6, fixAndRetryLine}},
                false};
    case ReadStatus::tooFewVariables: {
        // Here errorColumn is the number of X variables found, not the place of an error;
        // tooFewObservations uses errorLine in the same way for the rows.
        const std::string n = intToText(result.errorColumn);
        return {{11, 13, 69, 19},
                {{1, "Fewer X variables were found than were specified!"},
                 {2, "Only " + n + " X variables were found for each observation."},
                 {4, "Press ESC to Exit and correct your data file or press"},
                 {5, "any other key to continue with " + n + " X variables."}},
                true};
    }
    case ReadStatus::tooFewObservations: {
        const std::string n = intToText(result.errorLine);
        return {{12, 13, 68, 19},
                {{1, "Fewer Observations were found than were specified!"},
                 {2, "Only " + n + " Observations were found in the data file."},
                 {4, "Press ESC to Exit and correct your data file or press"},
                 {5, "any other key to continue with " + n + " Observations."}},
                true};
    }
    case ReadStatus::tooManyVariables:
        return {{13, 13, 67, 19},
                {{1, "The number of X variables in the data file exceeds"},
                 {2, "the maximum allowed (" + maxVariablesText + ")."},
                 {4, "Press ESC to Exit or press any key to continue with"},
                 {5, maxVariablesText + " X variables."}},
                true};
    case ReadStatus::tooManyObservations:
        return {{13, 13, 68, 19},
                {{1, "The number of Observations in the data file exceeds"},
                 {2, "the maximum allowed (" + maxObservationsText + ")."},
                 {4, "Press ESC to Exit or press any other key to continue"},
                 {5, "with " + maxObservationsText + " Observations."}},
                true};
    case ReadStatus::emptyFile:
    // reportReadStatus asks for no box when the status is ok, so the text below is the one for an
    // empty file.
    case ReadStatus::ok: break;
    }
    return {{17, 13, 62, 15}, {{1, "The file specified was found to be empty!"}}, false};
}

// Without its Y an observation cannot be fitted; the user may still go on,
// with 0 for each missing Y.
StatusBox missingYBox(const DataReadResult& result) {
    return {{11, 13, 69, 19},
            {{1, "No Y value was found in the column specified!"},
             {2, "Row " + intToText(result.yMissingLine) + " has no number in column " +
                     intToText(result.yMissingColumn) + "."},
             {4, "Press ESC to Exit and correct your data file or press"},
             {5, "any other key to continue with Y = 0 for such rows."}},
            true};
}

// Shows the box and returns whether the user goes on.
bool askToGoOn(Screen& screen, const StatusBox& box) {
    openErrorBox(screen, box.frame);
    for (const BoxLine& line : box.lines) writeAt(screen, 2, line.row, line.text);
    // Such a box has no way on: whatever key is pressed, the answer is false and the read is given
    // up.
    if (!box.offersToGoOn) {
        pressAnyKey(screen);
        closePopup(screen);
        return false;
    }
    const KeyPress key = readKeyCode(screen, CursorSetting::hidden, CursorSetting::hidden);
    closePopup(screen);
    // An extended key counts as going on even if its code happens to be 27; Esc is the plain
    // character.
    return key.extended || key.ch != escKey;
}

}  // namespace

// The two boxes are independent, so a file with too few observations and a missing Y raises both,
// one after the other. Esc at the first returns at once and the second is not shown. A
// yMissingLine of 0 means that no Y was missing.
bool reportReadStatus(Screen& screen, const DataReadResult& result, const CsvFault& fault) {
    if (result.status != ReadStatus::ok && !askToGoOn(screen, statusBox(result, fault))) return false;
    return result.yMissingLine == 0 || askToGoOn(screen, missingYBox(result));
}

}  // namespace morvale
