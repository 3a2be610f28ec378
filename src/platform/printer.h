// The line printer "LPT1": a text sink opened at start-up and never closed.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace morvale {

struct Printer {
    // Receives the printed text and says whether it was kept; empty when
    // there is nowhere to print.
    std::function<bool(std::string_view)> output;
    // The file printed text may be kept in; empty when it is kept in none.
    std::string fileName;
};

// False when the text could not be printed.
bool printText(Printer& printer, std::string_view text);

}  // namespace morvale
