/*
 * Hands text to the printer's output; without one, printing counts as done.
 */
#include "platform/printer.h"

namespace morvale {

bool printText(Printer& printer, std::string_view text) { return !printer.output || printer.output(text); }

}  // namespace morvale
