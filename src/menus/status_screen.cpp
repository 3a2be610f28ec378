// Show Information: the program's limits, the loaded data set and whether a
// network exists.
#include <string>

#include "menus/commands.h"
#include "menus/variable_labels.h"
#include "menus/workspace.h"
#include "platform/numtext.h"
#include "screen/messages.h"
#include "screen/shown_name.h"

namespace morvale {

namespace {

constexpr FrameRect statusWindow{16, 5, 63, 20};
constexpr int numberWidth = 10;
constexpr int yNameWidth = 14;  // to the window's edge

// Right-aligned as the numbers above it where it fits their field.
std::string yNameText(const std::string& name) {
    // A name of 5 characters gets 5 blanks in front and ends under the last digits of the numbers.
    // One of 12 starts at the left of the field and is filled to 14; one of 20 is cut to 14.
    return name.size() <= numberWidth ? padLeft(name, numberWidth) : fittedName(name, yNameWidth);
}

// The loaded data's names, else those of the network.
const ColumnNames* shownNames(const Workspace& ws) {
    // Loaded data without a full set of names gives null, not the network's names, which might
    // belong to other data.
    if (ws.dataLoaded) return namesEachVariable(ws.data.names, ws.data.variableCount) ? &ws.data.names : nullptr;
    if (!isUsable(ws.network)) return nullptr;
    // With no data set in memory the count still comes from ws.data, so it has to match the
    // network there, or the names are not shown. The pointer leads into ws and is good as long as
    // the names stay unchanged.
    return namesEachVariable(ws.networkNames, ws.data.variableCount) ? &ws.networkNames : nullptr;
}

}  // namespace

void runShowInformation(Workspace& ws) {
    Screen& screen = ws.screen;
    const DataSet& data = ws.data;
    openPopup(screen, statusWindow, " Current Status ", dialogFrame);
    setColors(screen, labelColours);
    clearWindow(screen);
    writeAt(screen, 5, 2, "Maximum Observations");
    writeAt(screen, 5, 3, "Maximum Independent");
    writeAt(screen, 5, 4, "      (X) variables");
    setColors(screen, fieldColours);
    writeClipped(screen, 32, 2, numberWidth, intToText(maxObservations, numberWidth));
    writeClipped(screen, 32, 4, numberWidth, intToText(maxVariables, numberWidth));

    if (ws.dataLoaded) {
        setColors(screen, labelColours);
        writeAt(screen, 5, 7, "Number of Observations");
        writeAt(screen, 5, 8, "Number of Input Variables");
        writeAt(screen, 5, 9, "Number in Training Set");
        writeAt(screen, 16, 11, "Dataset Filename");
        setColors(screen, fieldColours);
        writeClipped(screen, 32, 7, numberWidth, intToText(data.observationCount, numberWidth));
        writeClipped(screen, 32, 8, numberWidth, intToText(data.variableCount, numberWidth));
        writeClipped(screen, 32, 9, numberWidth, intToText(data.trainingCount, numberWidth));
        // The blanks lay down a bar of 42 columns in the field colours; the name is then written
        // over it from the left.
        writeClipped(screen, 3, 12, 42, std::string(42, ' '));
        writeClipped(screen, 3, 12, 42, shownName(data.fileName));
    } else {
        setColors(screen, messageColours);
        writeAt(screen, 3, 9, "No data set has been read into memory yet.");
    }

    // This stands outside the branch above because a network with names can supply the Y name when
    // no data set is loaded. Row 10 is free in both cases.
    if (const ColumnNames* names = shownNames(ws)) {
        setColors(screen, labelColours);
        writeAt(screen, 5, 10, "Output (Y) Variable");
        setColors(screen, fieldColours);
        writeAt(screen, 32, 10, yNameText(names->y));
    }

    const bool usable = isUsable(ws.network);
    setColors(screen, messageColours);
    // The first text has 38 characters and the second 42; the two blanks in front centre the
    // shorter one within the same columns.
    writeAt(screen, 3, 14,
            usable ? "  A Neural Network has been constructed." : "A Neural Network has not been constructed.");
    pressAnyKey(screen);
    closePopup(screen);
}

}  // namespace morvale
