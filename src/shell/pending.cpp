// Commands still to be built: they return at once.
#include "shell/commands.h"

namespace morvale {

void runOutputComparison(Workspace&) {}
void runTransferFunctions(Workspace&) {}
void runGraphNetwork(Workspace&) {}
void runGraphOutput(Workspace&) {}
void runComputeOutputValue(Workspace&) {}

}  // namespace morvale
