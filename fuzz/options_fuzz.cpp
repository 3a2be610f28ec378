// Any text typed into a numeric item of Set Options: refused, or stored as
// a value within the item's range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dataset/data_set.h"
#include "platform/real6.h"
#include "shell/options.h"
#include "shell/run_options.h"

using namespace morvale;

namespace {

// Judges the stored value, not the text. The default branch stands for maxLayers, as the caller
// draws items only from trainingSize to maxLayers. With 6 observations or fewer no training size
// can pass, so any accepted one aborts.
bool withinRange(const RunOptions& options, const DataSet& data, int item) {
    switch (item) {
    case optionItem::trainingSize: return data.trainingCount >= 6 && data.trainingCount < data.observationCount;
    // Rounding the bound as well lets a limit value stored in rounded form compare equal to it.
    case optionItem::minimumError: return options.minimumError >= 0 && options.minimumError <= roundToReal6(0.005);
    case optionItem::percentImprovement: return options.percentImprovement >= 0 && options.percentImprovement <= 50;
    default: return options.maxLayers >= 1;
    }
}

// Exact comparison of the doubles is meant: a refused text must leave them untouched, not merely
// close.
bool sameOptions(const RunOptions& a, const RunOptions& b) {
    return a.minimumError == b.minimumError && a.percentImprovement == b.percentImprovement &&
           a.maxLayers == b.maxLayers && a.echoToPrinter == b.echoToPrinter;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr int firstNumericItem = optionItem::trainingSize;
    constexpr int numericItems = optionItem::maxLayers - firstNumericItem + 1;
    if (size < 2) return 0;
    // The remainder keeps the item in the numeric run, which relies on those items being numbered
    // consecutively.
    const int item = firstNumericItem + data[0] % numericItems;
    DataSet table(0, 0);
    // Only the count is set, 0 to 255; the table itself has no rows.
    table.observationCount = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    RunOptions options;
    const RunOptions before = options;
    if (storeOption(options, table, item, text)) {
        if (!withinRange(options, table, item)) std::abort();
    } else if (!sameOptions(options, before) || table.trainingCount != 0) {
        std::abort();  // a refused text changed something
    }
    return 0;
}
