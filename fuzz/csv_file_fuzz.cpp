// Any text as a CSV or TSV file, with the options the command line can
// give; the first bytes choose the delimiter, the header, the columns and
// the rows.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dataset/column_names.h"
#include "dataset/csv_reader.h"

using namespace morvale;

namespace {

constexpr char delimiters[] = {',', ';', '\t'};
constexpr std::size_t optionBytes = 4;

struct Reading {
    DataSet table{0, 0};
    int dropped = 0;
    std::string fault;  // the message of the first, none without
};

Reading read(std::string_view text, const CsvFormat& format, const CsvHeader& header, const CsvRequest& request,
             int threads) {
    // Pieces as small as they come, where there are threads to read them.
    constexpr std::size_t tinyPiece = 4;
    Reading reading;
    try {
        reading.dropped = readCsvObservations(text, format, header, request, reading.table, threads, tinyPiece).dropped;
    } catch (const CsvError& error) {
        reading.fault = error.what();
    }
    return reading;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < optionBytes) return 0;
    const std::uint8_t flags = data[0];
    const CsvFormat format{delimiters[flags % 3], (flags & 4) == 0};
    const std::string_view text(reinterpret_cast<const char*>(data) + optionBytes, size - optionBytes);
    try {
        const CsvHeader header = readCsvHeader(text, format);
        CsvRequest request;
        request.dropIncomplete = (flags & 8) != 0;
        request.columns.y =
            (flags & 16) != 0 ? 0 : chooseColumn(std::to_string(1 + data[1] % 8), header.names, header.columnCount);
        // Every other column, or a range of positions from the option bytes.
        const std::string list =
            (flags & 32) != 0 ? std::to_string(1 + data[2] % 8) + ":" + std::to_string(1 + data[2] % 8 + data[3] % 8)
                              : "all";
        request.columns.x = chooseColumns(list, header.names, header.columnCount, request.columns.y);
        if ((flags & 64) != 0) {
            request.firstRow = 1 + data[3] % 16;
            request.lastRow = request.firstRow + data[2] % 64;
        }
        const ColumnNames names = namesOf(request.columns, header.names);
        const Reading one = read(text, format, header, request, 1);
        // The same records read in pieces on threads: the same values, or the same first fault.
        constexpr int threads = 3;
        const Reading many = read(text, format, header, request, threads);
        if (one.fault != many.fault || one.dropped != many.dropped) std::abort();
        if (!(one.table.x == many.table.x) || !(one.table.y == many.table.y)) std::abort();
        if (!one.fault.empty()) return 0;
        const DataSet& table = one.table;
        if (table.variableCount != static_cast<int>(request.columns.x.size())) std::abort();
        if (table.observationCount > table.x.rowCount() || table.variableCount > table.x.columnCount()) std::abort();
        if (!names.empty() && names.x.size() != request.columns.x.size()) std::abort();
        splitCsv(text, format.delimiter);
    } catch (const CsvError&) {
    } catch (const ColumnChoiceError&) {
    }
    return 0;
}
