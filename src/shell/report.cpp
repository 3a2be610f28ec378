#include "shell/report.h"

#include "shell/workspace.h"

namespace morvale {

void writeToOutputFile(ReportOutput& report, std::string_view text) {
    std::FILE* file = report.outputFile.get();
    if (!file) return;
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        fatalError("write the output file", report.outputFileName);
    }
}

void writeToPrinter(Pc& pc, std::string_view text) {
    printText(pc.printer, text);
}

void echoText(Workspace& ws, std::string_view text) {
    if (ws.options.echoToFile) writeToOutputFile(ws.report, text);
    if (ws.options.echoToPrinter) writeToPrinter(ws.screen.pc, text);
}

void endReportOutput(Workspace& ws) {
    if (!ws.options.echoToFile) return;
    writeToOutputFile(ws.report, "---------- End of Output File ----------\r\n");
    std::FILE* file = ws.report.outputFile.release();
    if (std::fclose(file) != 0) fatalError("close the output file", ws.report.outputFileName);
    ws.options.echoToFile = false;
}

}  // namespace morvale
