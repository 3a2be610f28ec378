// The line printer "LPT1": a text sink opened at start-up and never closed.
#pragma once

#include <functional>
#include <string_view>

namespace morvale {

struct Printer {
    // Receives the printed text; empty when there is nowhere to print.
    std::function<void(std::string_view)> output;
};

void printText(Printer& printer, std::string_view text);

}  // namespace morvale
