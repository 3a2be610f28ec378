/*
 * Copies listing text to the output file and the printer, and switches a destination off when
 * writing to it fails. The file has no flag of its own: echoToFile() tests the handle, so closing
 * the file is what ends its echo, while the printer has echoToPrinter. Failures during a command
 * end in a box; endReportOutput uses the OrFail calls instead.
 */
#include "menus/report.h"

#include <cstdio>

#include "menus/workspace.h"
#include "screen/messages.h"

namespace morvale {

namespace {

constexpr FrameRect echoLostBox{19, 12, 61, 15};

void showEchoLost(Screen& screen, std::string_view failed, std::string_view nowOff) {
    openErrorBox(screen, echoLostBox);
    writeAt(screen, 2, 1, failed);
    writeAt(screen, 2, 2, nowOff);
    pressAnyKey(screen);
    closePopup(screen);
}

void showOutputFileLost(Screen& screen) {
    showEchoLost(screen, "Cannot write the output file!", "Output to File is now OFF.");
}

// Closes the file after a failure: one this run created that failed before
// anything reached it is removed rather than left empty.
void dropOutputFile(ReportOutput& report) {
    closeFile(report.outputFile);  // what a failed close could lose is lost already
    // A file that was there before this run, or that has already taken text, stays on disk.
    if (report.createdEmpty) std::remove(report.outputFileName.c_str());
    report.createdEmpty = false;
}

}  // namespace

void writeToOutputFile(Workspace& ws, std::string_view text) {
    if (!ws.report.echoToFile()) return;
    if (writeAll(ws.report.outputFile.get(), text)) {
        // The mark survives writes of empty text; the first text with a character in it clears the
        // mark for good, and a later failure then keeps the file.
        ws.report.createdEmpty = ws.report.createdEmpty && text.empty();
        return;
    }
    dropOutputFile(ws.report);
    showOutputFileLost(ws.screen);
}

void writeToPrinter(Workspace& ws, std::string_view text) {
    // The test of the flag comes first, so nothing is sent to a printer that is switched off.
    if (!ws.report.echoToPrinter || printText(ws.screen.pc.printer, text)) return;
    ws.report.echoToPrinter = false;
    showEchoLost(ws.screen, "Cannot write the printer file!", "Output to Printer is now OFF.");
}

void echoText(Workspace& ws, std::string_view text) {
    writeToOutputFile(ws, text);
    writeToPrinter(ws, text);
}

void closeOutputFile(Workspace& ws) {
    if (closeFile(ws.report.outputFile)) return;
    dropOutputFile(ws.report);
    showOutputFileLost(ws.screen);
}

void endReportOutput(Workspace& ws) {
    if (!ws.report.echoToFile()) return;
    writeOrFail(ws.report.outputFile.get(), "---------- End of Output File ----------\r\n", "write the output file",
                ws.report.outputFileName);
    closeOrFail(ws.report.outputFile, "close the output file", ws.report.outputFileName);
}

}  // namespace morvale
