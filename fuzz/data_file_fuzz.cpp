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
void chooseRange(std::uint8_t mode, std::uint8_t start, std::uint8_t span, int minimum, int maximum, int& first,
                 int& last) {
    if (mode % 2 == 0) return;
    first = 1 + start % 200;
    last = first + minimum - 1 + span % (maximum - minimum + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 6) return 0;
    DataSelection selection;
    chooseRange(data[0], data[1], data[2], 7, maxObservations, selection.firstRow, selection.lastRow);
    chooseRange(data[0] >> 1, data[3], data[4], 2, maxVariables, selection.firstColumn, selection.lastColumn);
    selection.yColumn = 1 + data[5] % 40;
    const std::string bytes(reinterpret_cast<const char*>(data) + 6, size - 6);
    std::istringstream text(bytes);
    // The interactive tables, reused as the program reuses them, or tables
    // that grow without limit, as the command line reads.
    static const auto interactive = std::make_unique<DataSet>();
    const bool unlimited = (data[0] & 4) != 0;
    DataSet grown(0, 0);
    DataSet& table = unlimited ? grown : *interactive;
    const ReadLimits limits = unlimited ? noReadLimits : ReadLimits{};
    DataSet inPieces = table;
    const DataReadResult result = readObservations(text, selection, limits, table);
    // The same text in memory, cut into pieces as small as they come, read on threads.
    constexpr int threads = 3;
    constexpr std::size_t tinyPiece = 4;
    if (readObservations(bytes, selection, limits, inPieces, threads, tinyPiece) != result) std::abort();
    if (!(inPieces.x == table.x) || !(inPieces.y == table.y)) std::abort();
    if (result.rowsRead > limits.observations || result.variablesRead > limits.variables) std::abort();
    if (result.rowsRead > table.x.rowCount() || result.variablesRead > table.x.columnCount()) std::abort();
    return 0;
}
