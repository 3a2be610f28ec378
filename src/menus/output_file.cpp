/*
 * Opens or closes the listing file that output is echoed to. runOutputFileDialog opens one window,
 * and the state of ws.report decides its use: offerToClose when a file is open, askForName when
 * none is. Each of these closes that window on every way out, so the caller does not.
 */
#include <sys/stat.h>

#include <string>

#include "menus/options.h"
#include "menus/session_files.h"
#include "screen/editor.h"
#include "screen/messages.h"
#include "screen/question.h"

namespace morvale {

namespace {

constexpr FrameRect outputFileWindow{19, 12, 61, 14};
constexpr FrameRect closeFileBox{50, 9, 71, 11};
constexpr FrameRect replaceFileBox{36, 9, 70, 11};

constexpr std::string_view fileOn = "    - ON -     ";

// Asks in a blue-on-grey box and keeps the answer in answerKey.
bool askYes(Workspace& ws, FrameRect frame, std::string_view question) {
    ws.answerKey = askQuestion(ws.screen, {frame, questionFrame, questionColours, 2}, question);
    return ws.answerKey == 'Y';
}

// The existence test of the dialog: something that can be opened for reading.
// A directory opens too on this system but can never be a listing.
bool isExistingFile(Pc& pc, const std::string& name) {
    struct stat info {};
    // A false result for a directory leads askForName to open it with "wb", which fails there and
    // brings the invalid-name box.
    if (stat(name.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return false;
    const FileHandle probe = openFile(pc, name, "rb");
    return probe != nullptr;
}

void showInvalidFilename(Screen& screen) { showErrorBox(screen, outputFileWindow, "Invalid filename!", 13, 1); }

void offerToClose(Workspace& ws) {
    Screen& screen = ws.screen;
    setColors(screen, fieldColours);
    writeClipped(screen, 1, 1, 40, ws.report.outputFileName);
    const bool close = askYes(ws, closeFileBox, "Close File?  (Y/N)");
    setColors(screen, fieldColours);
    if (close) closeOutputFile(ws);
    closePopup(screen);
}

void askForName(Workspace& ws) {
    Screen& screen = ws.screen;
    std::string& name = ws.report.outputFileName;
    name.assign(80, ' ');
    for (;;) {
        setColors(screen, fieldColours);
        clearWindow(screen);
        if (editLine(screen, name, 40, 80, 1, 1, EditMode::text) == kcEsc) {
            closePopup(screen);
            return;
        }
        // The check comes before any open with "wb", because that mode empties a file already
        // present.
        if (name.empty() || !acceptedAsOutput(ws, outputFileWindow, name)) continue;
        if (!isExistingFile(screen.pc, name)) {
            FileHandle created = openFile(screen.pc, name, "wb");
            if (!created) {
                showInvalidFilename(screen);
                continue;
            }
            // Only a file that opened is moved into the report, so a failed attempt leaves
            // outputFile alone.
            ws.report.outputFile = std::move(created);
            ws.report.createdEmpty = true;
            writeToOutputFile(ws, "---------- Start of Output File ----------\r\n\r\n\r\n");
            closePopup(screen);
            // Column 26, row 2 belong to the options window, which is current again only once the
            // popup is closed.
            writeAt(screen, 26, 2, fileOn);
            return;
        }
        // Without a Y nothing has been opened for writing, and the loop asks for a name again.
        if (askYes(ws, replaceFileBox, "File exists!   Overwrite? (Y/N)")) {
            FileHandle emptied = openFile(screen.pc, name, "wb");
            if (!emptied) {  // a file that can be read but not written
                showInvalidFilename(screen);
                continue;
            }
            ws.report.outputFile = std::move(emptied);
            ws.report.createdEmpty = false;  // it was there before
            closePopup(screen);
            writeAt(screen, 26, 2, fileOn);
            return;
        }
    }
}

}  // namespace

void runOutputFileDialog(Workspace& ws) {
    Screen& screen = ws.screen;
    // Shown before anything is opened; after Esc or a close, the next drawOptions puts back the
    // state echoToFile() reports.
    writeAt(screen, 26, 2, fileOn);
    openPopup(screen, outputFileWindow, " Output Filename ", dialogFrame);
    setTextBackground(screen.console(), pcColour::blue);
    clearWindow(screen);
    if (ws.report.echoToFile()) {
        offerToClose(ws);
    } else {
        askForName(ws);
    }
}

}  // namespace morvale
