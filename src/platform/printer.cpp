#include "platform/printer.h"

namespace morvale {

void printText(Printer& printer, std::string_view text) {
    if (printer.output) printer.output(text);
}

}  // namespace morvale
