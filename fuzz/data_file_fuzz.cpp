// Any text as a data file, read under a selection the Read Options dialog
// can give; the first bytes choose the selection.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "dataset/reader.h"

using namespace morvale;

namespace {

// A row or column range the dialog accepts: all, or first..last with at
// least minimum and at most maximum entries.
void chooseRange(std::uint8_t mode, std::uint8_t start, std::uint8_t span, int minimum, int maximum,
                 std::int16_t& first, std::int16_t& last) {
    if (mode % 2 == 0) return;
    first = static_cast<std::int16_t>(1 + start % 200);
    last = static_cast<std::int16_t>(first + minimum - 1 + span % (maximum - minimum + 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    DataSelection selection;
    chooseRange(data[0], data[1], data[2], 7, maxObservations, selection.firstRow, selection.lastRow);
    chooseRange(data[0] >> 1, data[3], data[4], 2, maxVariables, selection.firstColumn, selection.lastColumn);
    selection.yColumn = static_cast<std::int16_t>(1 + data[5] % 40);
    std::istringstream text(std::string(reinterpret_cast<const char*>(data) + 6, size - 6));
    static const auto table = std::make_unique<DataSet>();
    const DataReadResult result = readObservations(text, selection, *table);
    if (result.rowsRead > maxObservations || result.variablesRead > maxVariables) std::abort();
    return 0;
}
