// The Set Options dialog and the output listing file it opens and closes.
#pragma once

#include "shell/workspace.h"

namespace morvale {

void runOutputFileDialog(Workspace& ws);

}  // namespace morvale
