#include <unistd.h>

#include <iostream>

#include "cli/command_line.h"
#include "menus/program.h"
#include "platform/line_printer.h"
#include "terminal/host.h"

int main(int argc, char* argv[]) {
    if (argc > 1) {
        std::ios::sync_with_stdio(false);
        return morvale::runCommandLine(
            argc, argv,
            {std::cin, std::cout, std::cerr, ::isatty(2) == 1, ::isatty(1) == 1, ::isatty(0) == 1,
             [](const morvale::Framebuffer& picture) { return morvale::showPictureOnTerminal(picture) == 0; }});
    }
    // Nothing reaches the printer file before the first printed line; the job
    // goes to the spooler once the terminal is back to the user.
    morvale::LinePrinter printer(morvale::findPrinter());
    const int status = morvale::runOnTerminal([&printer](morvale::Pc& pc) {
        pc.printer.output = [&printer](std::string_view text) { return printer.write(text); };
        pc.printer.fileName = printer.fileName();
        return morvale::programMain(pc);
    });
    printer.finish();
    return status;
}
