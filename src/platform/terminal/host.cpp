/*
 * Gives the program a Pc that lives for this call.
 */
#include "platform/terminal/host.h"

namespace morvale {

int runOnTerminal(const std::function<int(Pc&)>& program) {
    Pc pc;
    return program(pc);
}

}  // namespace morvale
