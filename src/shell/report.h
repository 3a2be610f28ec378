// The echo of listings to the output file and the printer.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_handle.h"
#include "platform/pc.h"

namespace morvale {

struct ReportOutput {
    FileHandle outputFile;  // open exactly while listings are echoed to it
    std::string outputFileName;
    bool echoToFile() const { return outputFile != nullptr; }
};

struct Workspace;

// Raw text to one destination; a failed write is fatal.
void writeToOutputFile(ReportOutput& report, std::string_view text);
void writeToPrinter(Pc& pc, std::string_view text);

// Closes the output file: listings are no longer echoed to it.
void closeOutputFile(ReportOutput& report);

// The same text to the output file, then the printer, as each is switched on.
void echoText(Workspace& ws, std::string_view text);

// Ends the listing file at exit: its end line, then it is closed.
void endReportOutput(Workspace& ws);

}  // namespace morvale
