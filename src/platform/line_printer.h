// What stands in for the PC's printer port: printed text is collected and
// handed to the system print spooler at exit, or kept in a file where there
// is no spooler (or the spooler refuses the job), so nothing printed is lost.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

#include "platform/file_handle.h"

namespace morvale {

constexpr std::string_view printerFileName = "morvale-printer.txt";

struct PrinterSettings {
    std::string spooler;       // path of the spooler command (lp or lpr); empty: none
    std::string fallbackFile;  // printed text is appended here without a spooler
    // A spooler that takes longer is stopped and its job kept in the fallback file.
    std::chrono::milliseconds spoolerTimeout{20000};
};

// lp or lpr from PATH, else none; the fallback file in the working directory.
PrinterSettings findPrinter();

class LinePrinter {
public:
    explicit LinePrinter(PrinterSettings settings);
    ~LinePrinter();
    LinePrinter(const LinePrinter&) = delete;
    LinePrinter& operator=(const LinePrinter&) = delete;

    // False when the text may not have reached the printer file; a file that
    // could not be opened is tried again at the next write.
    bool write(std::string_view text);
    // Hands what was printed to the spooler; nothing happens when nothing was printed.
    void finish();
    // Where printed text is kept when no spooler takes it.
    const std::string& fileName() const { return settings_.fallbackFile; }

private:
    bool open();
    bool appendToFallbackFile();

    PrinterSettings settings_;
    FileHandle file_;
    std::string filePath_;
    bool writeFailed_ = false;  // some printed text never reached the file
};

}  // namespace morvale
