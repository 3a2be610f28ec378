// A CSV or TSV file with a header read under the Read Options dialog's
// selection and the interactive program's limits: the columns counted
// without the header and chosen by the column rule of the program's format,
// the statuses of that format's reader where the file does not match.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/data_set.h"
#include "dataset/reader.h"

namespace morvale {

// What stopped a read beyond the faults the program's format can have.
enum class CsvFaultKind : std::uint8_t { none, emptyCell, notANumber, form };

struct CsvFault {
    CsvFaultKind kind = CsvFaultKind::none;
    std::string columnName;  // a bad cell's column
    std::string text;        // the reader's words: "line 4, column "Girth": the cell is empty"
};

// status illegalNumber for any fault, errorLine then the file's line and
// errorColumn the bad cell's position in its record.
struct SelectionRead {
    DataReadResult result;
    CsvFault fault;
};

// Reads x, y and names of data, as readObservations does for the program's
// format, the tables at least as large as the interactive program's; the
// counts are the caller's to set from the result.
SelectionRead readCsvSelection(std::string_view text, char delimiter, const DataSelection& selection, DataSet& data);

}  // namespace morvale
