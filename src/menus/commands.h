// The commands the submenus call. Each tests its own preconditions.
#pragma once

namespace morvale {

struct Workspace;

void runReadDataFile(Workspace& ws);
void runDisplayData(Workspace& ws);

void runCreateNetwork(Workspace& ws);
void runSaveNetwork(Workspace& ws);
void runOutputComparison(Workspace& ws);
void runSetOptions(Workspace& ws);
void runShowInformation(Workspace& ws);

void runReadSavedNetwork(Workspace& ws);
void runTransferFunctions(Workspace& ws);
void runGraphNetwork(Workspace& ws);
void runGraphOutput(Workspace& ws);
void runComputeOutputValue(Workspace& ws);

}  // namespace morvale
