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
    bool echoToPrinter = false;
    bool createdEmpty = false;  // this run created the file and nothing has reached it yet
    bool echoToFile() const { return outputFile != nullptr; }
};

struct Workspace;

// Raw text to one destination, when it is switched on. A write that fails
// is reported in a box, and that destination is closed and switched off;
// the command goes on, and the data and the network stay.
void writeToOutputFile(Workspace& ws, std::string_view text);
void writeToPrinter(Workspace& ws, std::string_view text);

// The same text to the output file, then the printer, as each is switched on.
void echoText(Workspace& ws, std::string_view text);

// Closes the output file: listings are no longer echoed to it. A failed
// close is reported like a failed write.
void closeOutputFile(Workspace& ws);

// Ends the listing file at exit: its end line, then it is closed. A failure
// here is fatal: nothing is left to lose.
void endReportOutput(Workspace& ws);

}  // namespace morvale
