// The Set Options dialog and the output listing file it opens and closes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/workspace.h"

namespace morvale {

// The numeric items of Set Options, by their row.
namespace optionItem {
constexpr int trainingSize = 3, minimumError = 4, percentImprovement = 5, maxLayers = 6;
}

// Stores the text typed for a numeric item when it is a number in the item's
// range, as the dialog reads it; false otherwise.
bool storeOption(RunOptions& options, DataSet& data, int item, std::string_view text);

// What the dialog says when the text is refused.
std::string optionRangeMessage(int item, int observationCount);

void runOutputFileDialog(Workspace& ws);

}  // namespace morvale
