// The command line: `morvale SUBCOMMAND ...` runs the program's core from a
// shell, with arguments in and text, files and an exit status out.
#pragma once

#include <functional>
#include <iosfwd>

#include "platform/framebuffer.h"

namespace morvale {

// Shows a picture on the terminal until a key, as the menus show it. The
// command line knows no terminal: the program's main, which links the
// terminal host, hands one in; without one, pictures only go to files.
// False when the terminal could not show it, the reason told on stderr.
using PictureShower = std::function<bool(const Framebuffer&)>;

struct CommandStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
    bool errIsTerminal = false;  // progress lines only go to a terminal
    bool outIsTerminal = false;  // no binary network is sent to one
    bool inIsTerminal = false;   // keys can be read from it
    PictureShower showPicture = {};
};

// 0 when the command did its work, 1 when it could not, 2 for a usage error.
int runCommandLine(int argc, const char* const argv[], CommandStreams streams);

}  // namespace morvale
