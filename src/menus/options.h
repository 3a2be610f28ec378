// The output listing file that the Set Options dialog opens and closes.
#pragma once

#include "menus/workspace.h"

namespace morvale {

void runOutputFileDialog(Workspace& ws);

}  // namespace morvale
