// Any text as a range of rows or of X columns, A:B: refused with a reason,
// or a selection the data reader takes.
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <sstream>
#include <string_view>

#include "dataset/reader.h"
#include "dataset/rules.h"

using namespace morvale;

namespace {

// The range of text, or none when it is refused; a refusal has a reason.
std::optional<PositionRange> takenRange(std::string_view text,
                                        std::optional<RangeRefusal> (*refuse)(PositionRange range, int most)) {
    const std::optional<PositionRange> range = parsePositionRange(text);
    if (!range) return std::nullopt;
    const std::optional<RangeRefusal> refusal = refuse(*range, std::numeric_limits<int>::max());
    if (refusal && refusal->message.empty()) std::abort();
    if (refusal) return std::nullopt;
    if (range->first < firstPosition || range->last < range->first) std::abort();  // taken but no range
    return range;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The Y column, then the rows' and the columns' texts split at the first newline.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = text.find('\n');
    DataSelection selection;
    selection.yColumn = 1 + data[0] % 8;
    if (const auto rows = takenRange(text.substr(0, split), refuseRowRange)) {
        selection.firstRow = rows->first;
        selection.lastRow = rows->last;
    }
    if (split != std::string_view::npos) {
        if (const auto columns = takenRange(text.substr(split + 1), refuseColumnRange)) {
            selection.firstColumn = columns->first;
            selection.lastColumn = columns->last;
        }
    }
    std::istringstream file("1 2 3 4 5\n6 7 8 9 10\n11 12 13 14 15\n");
    DataSet table(0, 0);
    const DataReadResult result = readObservations(file, selection, noReadLimits, table);
    if (result.rowsRead > table.x.rowCount() || result.variablesRead > table.x.columnCount()) std::abort();
    return 0;
}
