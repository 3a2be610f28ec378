// Commands still to be built: they return at once.
#include "shell/commands.h"

namespace morvale {

void runSaveNetwork(Workspace&) {}
void runOutputComparison(Workspace&) {}
void runReadSavedNetwork(Workspace&) {}
void runTransferFunctions(Workspace&) {}
void runComputeOutputValue(Workspace&) {}

}  // namespace morvale
