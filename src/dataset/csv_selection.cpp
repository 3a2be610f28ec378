/*
 * Reads a CSV text into a data set under a chosen range of columns and rows. readCsvSelection
 * takes the header first, since the Y and X columns are picked against its field count, then has
 * readCsvObservations fill x and y. A fault thrown by the reader ends the call with illegalNumber
 * and a CsvFault, while too few or too many rows or columns only set the status and leave the
 * values read in data.
 */
#include "dataset/csv_selection.h"

#include <string>
#include <vector>

#include "dataset/column_names.h"
#include "dataset/csv_reader.h"

namespace morvale {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";

// Agrees with CsvCursor on what is no record: a byte-order mark and line ends. A single space
// already counts as a record.
bool holdsNothing(std::string_view text) {
    if (text.starts_with(byteOrderMark)) text.remove_prefix(byteOrderMark.size());
    return text.find_first_not_of("\r\n") == std::string_view::npos;
}

struct XColumns {
    std::vector<int> columns;
    ReadStatus status = ReadStatus::ok;  // tooFewVariables or tooManyVariables when the file does not match
};

// The column rule of the program's format: the range names how many X
// there are and where they start, the Y's column left out; with no range
// every column but the Y's, up to the table's most.
XColumns xColumns(const DataSelection& selection, int columnCount) {
    XColumns chosen;
    const bool all = selection.firstColumn == noRangeChosen;
    // The range counts X columns, so a Y inside it pushes the end out by one: with 5 columns, Y 3
    // and range 2 to 4, wanted is 3 and the columns are 2, 4 and 5.
    const int wanted = all ? maxVariables : selection.lastColumn - selection.firstColumn + 1;
    const int first = all ? firstPosition : selection.firstColumn;
    int column = first;
    for (; column <= columnCount && static_cast<int>(chosen.columns.size()) < wanted; ++column) {
        if (column != selection.yColumn) chosen.columns.push_back(column);
    }
    // The loop left column at the first one it did not look at. If only the Y remains there, no X
    // is left over; of two remaining columns at least one is an X.
    const bool moreFollow = column < columnCount || (column == columnCount && column != selection.yColumn);
    if (!all && static_cast<int>(chosen.columns.size()) < wanted) chosen.status = ReadStatus::tooFewVariables;
    if (all && moreFollow) chosen.status = ReadStatus::tooManyVariables;
    return chosen;
}

// Whether the text holds a record after the first `records` ones.
bool recordFollows(std::string_view text, const CsvFormat& format, const CsvHeader& header, int records) {
    CsvRequest probe;
    // Just the one record after those read. Dropping incomplete ones turns a wrong field count
    // into a dropped record, which counts as following too.
    probe.firstRow = probe.lastRow = records + 1;
    probe.dropIncomplete = true;
    DataSet scratch(0, 0);
    try {
        const CsvReadResult read = readCsvObservations(text, format, header, probe, scratch);
        return scratch.observationCount + read.dropped > 0;
    } catch (const CsvError&) {
        return true;  // a record follows, faulty
    }
}

// Names shown for the columns; none where the header cannot name each once.
ColumnNames shownNames(const ColumnChoice& choice, const std::vector<std::string>& header) {
    try {
        return namesOf(choice, header);
    } catch (const ColumnChoiceError&) {
        return {};
    }
}

SelectionRead faultRead(CsvFaultKind kind, std::string text) {
    SelectionRead read;
    read.result.status = ReadStatus::illegalNumber;
    read.fault = {kind, "", std::move(text)};
    return read;
}

SelectionRead badCellRead(const CsvError& error, const CsvHeader& header) {
    const CsvBadCell& cell = error.badCell;
    SelectionRead read = faultRead(cell.empty ? CsvFaultKind::emptyCell : CsvFaultKind::notANumber, error.what());
    read.result.errorLine = cell.line;
    read.result.errorColumn = cell.column;
    read.fault.columnName = header.names[static_cast<std::size_t>(cell.column - 1)];
    return read;
}

}  // namespace

SelectionRead readCsvSelection(std::string_view text, char delimiter, const DataSelection& selection, DataSet& data) {
    SelectionRead read;
    DataReadResult& result = read.result;
    if (holdsNothing(text)) {
        result.status = ReadStatus::emptyFile;
        return read;
    }
    const CsvFormat format{delimiter, true};
    CsvHeader header;
    CsvRequest request;
    const bool allRows = selection.firstRow == noRangeChosen;
    try {
        header = readCsvHeader(text, format);
        request.columns.y = chooseColumn(std::to_string(selection.yColumn), header.names, header.columnCount);
    } catch (const CsvError& error) {
        return faultRead(CsvFaultKind::form, error.what());
    } catch (const ColumnChoiceError& error) {
        return faultRead(CsvFaultKind::form, "Y: " + std::string(error.what()));
    }
    const XColumns x = xColumns(selection, header.columnCount);
    request.columns.x = x.columns;
    request.firstRow = allRows ? firstPosition : selection.firstRow;
    // Reading stops at the table's limit, so a longer file is no fault here; recordFollows finds
    // the surplus afterwards.
    request.lastRow = allRows ? maxObservations : selection.lastRow;
    try {
        readCsvObservations(text, format, header, request, data);
    } catch (const CsvError& error) {
        if (error.badCell.line == 0) return faultRead(CsvFaultKind::form, error.what());
        return badCellRead(error, header);
    }
    // The tables keep the interactive program's size, as they have with its own format.
    data.x.grow(maxObservations, maxVariables);
    data.y.resize(maxObservations + 1);
    data.names = shownNames(request.columns, header.names);
    result.rowsRead = data.observationCount;
    result.variablesRead = data.variableCount;
    result.status = x.status;
    if (x.status == ReadStatus::tooFewVariables) result.errorColumn = data.variableCount;
    // Rows 5 to 10 ask for 6; a file ending at record 8 gives 4, and errorLine is then that count,
    // not a line of the file. A row status set here replaces the column status.
    if (!allRows && result.rowsRead < request.lastRow - request.firstRow + 1) {
        result.status = ReadStatus::tooFewObservations;
        result.errorLine = result.rowsRead;
    } else if (result.rowsRead == maxObservations && recordFollows(text, format, header, request.lastRow)) {
        result.status = ReadStatus::tooManyObservations;
    }
    return read;
}

}  // namespace morvale
