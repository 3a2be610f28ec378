// Read Data File: a name pattern, the picker, the read options, the reader,
// the counts and the size of the training set.
#include <fstream>
#include <string>

#include "dataset/rules.h"
#include "menus/commands.h"
#include "menus/read_options.h"
#include "menus/read_window.h"
#include "menus/session_files.h"
#include "menus/workspace.h"
#include "platform/numtext.h"
#include "screen/editor.h"
#include "screen/messages.h"
#include "screen/picker.h"

namespace morvale {

namespace {

constexpr FrameRect dataFileNameWindow{19, 13, 61, 15};
constexpr FrameRect dataRefusalBox{24, 18, 67, 20};
constexpr FrameRect readCountsWindow{18, 13, 62, 18};

// The file chosen and open, its path, and the read options; false when the user gave up.
bool chooseFile(Workspace& ws, std::ifstream& file, std::string& path, DataSelection& selection) {
    Screen& screen = ws.screen;
    for (;;) {
        std::string name = "*.dat";
        openPopup(screen, dataFileNameWindow, " Data Set Filename ", dialogFrame);
        setColors(screen, fieldColours);
        clearWindow(screen);
        const KeyCode key = editLine(screen, name, 38, 80, 2, 1, EditMode::text);
        closePopup(screen);
        if (key == kcEsc || pickFile(screen, 3, 2, name) == kcEsc) return false;
        if (!acceptedAsInput(ws, dataFileNameWindow, name)) return false;
        file.open(name, std::ios::binary);
        if (!file.is_open()) {
            showErrorBox(screen, dataFileNameWindow, "Cannot open the file!", 11, 1);
            return false;
        }
        if (runReadOptionsDialog(screen, selection)) {
            path = name;
            return true;
        }
        file.close();
    }
}

// True once a training-set size in 6..observationCount - 1 is accepted.
bool askTrainingCount(Screen& screen, DataSet& data) {
    for (;;) {
        std::string text = intToText(data.trainingCount);
        if (editLine(screen, text, 3, 3, 40, 4, EditMode::numeric) == kcEsc) return false;
        const auto value = textToInt16(text);
        if (!value) {
            data.trainingCount = 0;
            continue;
        }
        data.trainingCount = *value;
        const TrainingSizes sizes = trainingSizes(data.observationCount);
        if (sizes.contains(*value)) return true;
        showErrorBox(screen, dataRefusalBox,
                     "Value must be within the range [" + intToText(sizes.least) + ".." + intToText(sizes.most) + "].",
                     2, 1);
    }
}

}  // namespace

void runReadDataFile(Workspace& ws) {
    Screen& screen = ws.screen;
    DataSet& data = ws.data;
    // A read that is given up leaves the table as it was, so that no later
    // command works on part of the abandoned file; the file's name is the
    // data set's only once the read is accepted.
    const DataTable before = data.table();
    const ColumnNames namesBefore = data.names;
    auto giveUp = [&] {
        data.table() = before;
        data.names = namesBefore;
    };
    std::ifstream file;
    std::string path;
    DataSelection selection;
    if (!chooseFile(ws, file, path, selection)) return;

    const SelectionRead read = readDataFile(screen, data, file, path, selection);
    const DataReadResult& result = read.result;
    if (!reportReadStatus(screen, result, read.fault)) {
        giveUp();
        return;
    }

    openPopup(screen, readCountsWindow, "", untitledDialogFrame);
    setColors(screen, messageColours);
    clearWindow(screen);
    writeAt(screen, 2, 1, intToText(result.rowsRead) + " observations read.");
    writeAt(screen, 2, 2, intToText(result.variablesRead) + " X variables read.");
    if (result.rowsRead < minimumObservations) {
        // No training-set size could be accepted.
        showErrorBox(screen, dataRefusalBox, "At least 7 observations are needed!", 2, 1);
        giveUp();
        closePopup(screen);
        return;
    }
    setColors(screen, labelColours);
    writeAt(screen, 2, 4, "Enter the number in the Training Set:");
    setColors(screen, fieldColours);
    data.variableCount = result.variablesRead;
    data.observationCount = result.rowsRead;
    if (askTrainingCount(screen, data)) {
        storeSavedCopies(data);
        data.fileName = path;
        ws.dataLoaded = true;
    } else {
        giveUp();
    }
    closePopup(screen);
}

}  // namespace morvale
