#include "analysis/result_text.h"

#include <cmath>

#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

std::string resultToText(double value, int width, int decimals) {
    if (!(std::fabs(value) <= real6Largest)) return padLeft("Overflow", width);
    return realToText(value, width, decimals);
}

// On a printer a carriage return only goes back to the start of the line.
std::string plainText(std::string_view printerText) {
    std::string text;
    for (const char c : printerText) {
        if (c != '\r' && !(c == '\n' && text.empty())) text += c;
    }
    return text;
}

}  // namespace morvale
