/*
 * Sends listing text to the output file and the printer. The open file handle is itself the switch
 * for the file, while the printer follows a flag in the options.
 */
#include "shell/report.h"

#include "shell/workspace.h"

namespace morvale {

void writeToOutputFile(ReportOutput& report, std::string_view text) {
    if (report.echoToFile()) writeOrFail(report.outputFile.get(), text, "write the output file", report.outputFileName);
}

void closeOutputFile(ReportOutput& report) {
    closeOrFail(report.outputFile, "close the output file", report.outputFileName);
}

void writeToPrinter(Pc& pc, std::string_view text) {
    printText(pc.printer, text);
}

void echoText(Workspace& ws, std::string_view text) {
    writeToOutputFile(ws.report, text);
    if (ws.options.echoToPrinter) writeToPrinter(ws.screen.pc, text);
}

void endReportOutput(Workspace& ws) {
    if (!ws.report.echoToFile()) return;
    // The end line must go out before the close, because afterwards there is no file to take it.
    writeToOutputFile(ws.report, "---------- End of Output File ----------\r\n");
    closeOutputFile(ws.report);
}

}  // namespace morvale
