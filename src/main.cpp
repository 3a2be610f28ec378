#include "platform/line_printer.h"
#include "platform/terminal/host.h"
#include "shell/program.h"

int main() {
    return morvale::runOnTerminal([](morvale::Pc& pc) {
        // The printer comes up right after the console, as on the PC.
        morvale::LinePrinter printer(morvale::findPrinter());
        pc.printer.output = [&printer](std::string_view text) { printer.write(text); };
        const int status = morvale::programMain(pc);
        printer.finish();
        return status;
    });
}
