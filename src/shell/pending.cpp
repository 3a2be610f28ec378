// Commands still to be built: they return at once.
#include "shell/commands.h"

namespace morvale {

void runGraphNetwork(Workspace&) {}
void runGraphOutput(Workspace&) {}

}  // namespace morvale
