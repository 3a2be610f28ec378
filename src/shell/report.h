// The echo of listings to the output file and the printer.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace morvale {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

struct ReportOutput {
    FileHandle outputFile;
    std::string outputFileName;
};

struct Workspace;

// Raw text to one destination; a failed write is fatal.
void writeToOutputFile(ReportOutput& report, std::string_view text);
void writeToPrinter(Pc& pc, std::string_view text);

// The same text to the output file, then the printer, as each is switched on.
void echoText(Workspace& ws, std::string_view text);

// Ends the listing file at exit: its end line, then it is closed.
void endReportOutput(Workspace& ws);

}  // namespace morvale
