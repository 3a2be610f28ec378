// Any text as the --rows and --columns ranges of the command line: refused
// with a reason, or a selection the data reader takes.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <string_view>

#include "cli/command_error.h"
#include "cli/data_input.h"
#include "dataset/reader.h"

using namespace morvale;

namespace {

bool isRange(int first, int last) { return first == selectAll || (1 <= first && first <= last); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    // The Y column, then the two options' texts split at the first newline.
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::size_t split = text.find('\n');
    DataArguments arguments;
    arguments.rows = std::string(text.substr(0, split));
    arguments.columns = split == std::string_view::npos ? "all" : std::string(text.substr(split + 1));
    arguments.yColumn = 1 + data[0] % 8;
    DataSelection selection;
    try {
        selection = dataSelection(arguments);
    } catch (const CommandError& error) {
        if (error.reason.empty()) std::abort();
        return 0;
    }
    if (!isRange(selection.firstRow, selection.lastRow) || !isRange(selection.firstColumn, selection.lastColumn)) {
        std::abort();
    }
    std::istringstream file("1 2 3 4 5\n6 7 8 9 10\n11 12 13 14 15\n");
    DataSet table(0, 0);
    const DataReadResult result = readObservations(file, selection, noReadLimits, table);
    if (result.rowsRead > table.x.rowCount() || result.variablesRead > table.x.columnCount()) std::abort();
    return 0;
}
