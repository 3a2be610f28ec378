// The command line: `morvale SUBCOMMAND ...` runs the program's core from a
// shell, with arguments in and text, files and an exit status out.
#pragma once

#include <iosfwd>

namespace morvale {

struct CommandStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // progress lines only go to a terminal
    bool outIsTerminal = false;  // no binary network is sent to one
};

// 0 when the command did its work, 1 when it could not, 2 for a usage error.
int runCommandLine(int argc, const char* const argv[], CommandStreams streams);

}  // namespace morvale
