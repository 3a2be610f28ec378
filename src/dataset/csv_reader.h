// CSV and TSV files (RFC 4180: quoted fields, doubled quotes, CR LF or LF,
// an optional UTF-8 byte-order mark), read from text in memory into a data
// set: the Y and X columns chosen from the header's names or by position.
#pragma once

#include <climits>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/column_names.h"
#include "dataset/data_set.h"

namespace morvale {

struct CsvFormat {
    char delimiter = ',';
    bool header = true;  // the first record names the columns
};

// A name ending in .csv or .tsv: a file every front end reads as CSV.
bool isCsvFileName(std::string_view fileName);

// Tab for a name ending in .tsv, else a comma.
char delimiterForName(std::string_view fileName);

// A chosen cell that is empty or not a number: its line and column, from 1.
struct CsvBadCell {
    int line = 0;
    int column = 0;
    bool empty = false;
};

// What is wrong with the text, with its line: "line 4, column "Girth": "NA" is not a number".
// badCell is set for a faulty cell, line 0 for any other fault.
struct CsvError : std::runtime_error {
    using std::runtime_error::runtime_error;
    CsvError(const std::string& what, const CsvBadCell& cell) : std::runtime_error(what), badCell(cell) {}
    CsvBadCell badCell;
};

// The first record: the names (none without a header) and how many fields
// every record has. CsvError for an empty text.
struct CsvHeader {
    std::vector<std::string> names;
    int columnCount = 0;
};
CsvHeader readCsvHeader(std::string_view text, const CsvFormat& format);

struct CsvRequest {
    ColumnChoice columns;         // y 0: no Y column is read
    int firstRow = 1;             // observations are the records after the header,
    int lastRow = INT_MAX;        // numbered from 1
    bool dropIncomplete = false;  // skip a record with a chosen cell missing or not a number
};

struct CsvReadResult {
    int dropped = 0;  // records skipped as incomplete
};

// Reads the chosen cells of the records into x and y of data, sized to
// them, and sets its counts; the training count and the rest are left.
// CsvError on the first fault of the text or of a chosen cell.
CsvReadResult readCsvObservations(std::string_view text, const CsvFormat& format, const CsvHeader& header,
                                  const CsvRequest& request, DataSet& data);

// Every field of every record, as the reader splits them; for tests and
// the comparison with other splitters.
std::vector<std::vector<std::string>> splitCsv(std::string_view text, char delimiter);

}  // namespace morvale
