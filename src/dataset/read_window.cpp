/*
 * Shows a small window while a data file is read, then explains in a box how the reading ended.
 * The two steps are separate: readDataFile returns the result without judging it, and
 * reportReadStatus turns its status into a yes or no for the caller. Faults that leave nothing
 * usable only wait for a key and give false; where part of the data can be used, the user decides.
 */
#include "dataset/read_window.h"

#include <string>

#include "dataset/shown_name.h"
#include "platform/numtext.h"
#include "screen/keys.h"
#include "shell/messages.h"

namespace morvale {

DataReadResult readDataFile(Screen& screen, DataSet& data, std::istream& file, std::string_view name,
                            const DataSelection& selection) {
    openPopup(screen, 19, 13, 61, 15, " Loading Data File ", 14, 15);
    setColors(screen, 15, 1);
    clearWindow(screen);
    // Cut first, then centred around column 21: a name of 10 characters starts at column 16, one
    // of 27 at column 8.
    const std::string shown = shownName(name).substr(0, 27);
    writeAt(screen, 21 - static_cast<int>(shown.size()) / 2, 1, shown);
    const DataReadResult result = readObservations(file, selection, data);
    // Closed whatever the status, so that a box for it does not open over this window.
    closePopup(screen);
    return result;
}

namespace {

constexpr std::uint8_t escKey = 27;

// The boxes that offer to go on: Esc gives up, any other key goes on.
bool askToGoOn(Screen& screen) {
    const KeyPress key = readKeyCode(screen, 'O', 'O');
    closePopup(screen);
    // An extended key goes on whatever its code, so one that happens to carry 27 is not taken for
    // Esc.
    return key.extended || key.ch != escKey;
}

void waitAndClose(Screen& screen) {
    pressAnyKey(screen);
    closePopup(screen);
}

}  // namespace

// True means go on with what is in the tables. Each box is closed again before the return, by
// waitAndClose or askToGoOn.
bool reportReadStatus(Screen& screen, const DataReadResult& result) {
    const std::string maxVariablesText = intToText(maxVariables);
    const std::string maxObservationsText = intToText(maxObservations);
    switch (result.status) {
    case ReadStatus::ok:
        return true;
    case ReadStatus::illegalNumber:
        openErrorBox(screen, {9, 13, 72, 20});
        writeAt(screen, 2, 1, "Illegal characters were found in a number in the input file.");
        // The reader counts rows from the first line that is not empty, so this can be lower than
        // the line number in an editor. Col is the number's place among the numbers of its row,
        // not a character position.
        writeAt(screen, 2, 3, "Row: " + intToText(result.errorLine));
        writeAt(screen, 2, 4, "Col: " + intToText(result.errorColumn));
        writeAt(screen, 2, 6, "Exit this program, fix the error, then try again !");
        waitAndClose(screen);
        return false;
    case ReadStatus::tooFewVariables: {
        // For this status errorColumn holds how many X values were found, not a position.
        const std::string n = intToText(result.errorColumn);
        openErrorBox(screen, {11, 13, 69, 19});
        writeAt(screen, 2, 1, "Fewer X variables were found than were specified!");
        writeAt(screen, 2, 2, "Only " + n + " X variables were found for each observation.");
        writeAt(screen, 2, 4, "Press ESC to Exit and correct your data file or press");
        writeAt(screen, 2, 5, "any other key to continue with " + n + " X variables.");
        return askToGoOn(screen);
    }
    case ReadStatus::tooFewObservations: {
        // Likewise errorLine is here the count of observations stored, which is what going on
        // would use.
        const std::string n = intToText(result.errorLine);
        openErrorBox(screen, {12, 13, 68, 19});
        writeAt(screen, 2, 1, "Fewer Observations were found than were specified!");
        writeAt(screen, 2, 2, "Only " + n + " Observations were found in the data file.");
        writeAt(screen, 2, 4, "Press ESC to Exit and correct your data file or press");
        writeAt(screen, 2, 5, "any other key to continue with " + n + " Observations.");
        return askToGoOn(screen);
    }
    // Going on needs no second reading: the reader stopped taking X values at its limit and
    // skipped the rest of the line.
    case ReadStatus::tooManyVariables:
        openErrorBox(screen, {13, 13, 67, 19});
        writeAt(screen, 2, 1, "The number of X variables in the data file exceeds");
        writeAt(screen, 2, 2, "the maximum allowed (" + maxVariablesText + ").");
        writeAt(screen, 2, 4, "Press ESC to Exit or press any key to continue with");
        writeAt(screen, 2, 5, maxVariablesText + " X variables.");
        return askToGoOn(screen);
    // Here the reader stopped with text still left, so the observations already stored are the
    // first ones of those asked for.
    case ReadStatus::tooManyObservations:
        openErrorBox(screen, {13, 13, 68, 19});
        writeAt(screen, 2, 1, "The number of Observations in the data file exceeds");
        writeAt(screen, 2, 2, "the maximum allowed (" + maxObservationsText + ").");
        writeAt(screen, 2, 4, "Press ESC to Exit or press any other key to continue");
        writeAt(screen, 2, 5, "with " + maxObservationsText + " Observations.");
        return askToGoOn(screen);
    // Also the status of a file holding nothing but empty lines. There is no data to go on with,
    // so no choice is offered.
    case ReadStatus::emptyFile:
        openErrorBox(screen, {17, 13, 62, 15});
        writeAt(screen, 2, 1, "The file specified was found to be empty!");
        waitAndClose(screen);
        return false;
    }
    // Every case above returns; a status without a case counts as a refusal.
    return false;
}

}  // namespace morvale
