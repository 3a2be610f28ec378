// Output Comparison on the screen: the range menu, the range dialog and the
// table of 14 observations a page, every page echoed.
#pragma once

#include <cstdint>

#include "menus/workspace.h"
#include "network/evaluator.h"

namespace morvale {

struct ComparisonView {
    std::int16_t choice = 1;  // highlighted entry of the range menu
    std::int16_t first = 0;
    std::int16_t last = 0;
    std::int16_t top = 0;       // observation on the first table row
    std::int16_t pageLast = 0;  // observation on the last table row
    bool rangeCancelled = false;
};

// Clears the table window, draws and echoes the page from view.top and sets view.pageLast.
void drawComparisonPage(Workspace& ws, NodeEvaluator& evaluator, ComparisonView& view);

// Waits for a paging key, moves view.top and returns the key's code (27 for Esc).
std::uint8_t moveComparisonPage(Pc& pc, ComparisonView& view);

}  // namespace morvale
