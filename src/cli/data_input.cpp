#include "cli/data_input.h"

#include <limits>
#include <optional>
#include <string>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/rules.h"

namespace morvale {

namespace {

std::string statusText(const DataReadResult& result) {
    const std::string x = std::to_string(result.errorColumn);
    switch (result.status) {
    case ReadStatus::illegalNumber:
        return "line " + std::to_string(result.errorLine) + ", value " + x +
               ": illegal characters were found in a number";
    case ReadStatus::tooFewVariables:
        return "fewer X variables were found than were specified: only " + x + " X variables on a line";
    case ReadStatus::tooFewObservations:
        return "fewer observations were found than were specified: only " + std::to_string(result.errorLine);
    case ReadStatus::emptyFile: return "the file is empty";
    case ReadStatus::tooManyVariables:  // no limit is set
    case ReadStatus::tooManyObservations:
    case ReadStatus::ok: break;
    }
    return "";
}

// A range option, refused as the dialog refuses it but without its upper bound.
void applyRange(const std::string& option, const std::string& text,
                std::optional<RangeRefusal> (*refuse)(PositionRange range, int most), int& first, int& last) {
    if (text == "all") return;
    const std::optional<PositionRange> range = parsePositionRange(text);
    if (!range) throw CommandError{option, "\"" + text + "\" is not all or a range FIRST:LAST", usageStatus};
    if (const auto refusal = refuse(*range, std::numeric_limits<int>::max())) {
        throw CommandError{option, refusal->message, usageStatus};
    }
    first = range->first;
    last = range->last;
}

}  // namespace

DataSelection dataSelection(const DataArguments& arguments) {
    DataSelection selection;
    applyRange("--rows", arguments.rows, refuseRowRange, selection.firstRow, selection.lastRow);
    applyRange("--columns", arguments.columns, refuseColumnRange, selection.firstColumn, selection.lastColumn);
    selection.yColumn = arguments.yColumn;
    return selection;
}

std::unique_ptr<DataSet> loadData(const std::string& path, const DataSelection& selection, YValues yValues,
                                  std::istream& in) {
    auto data = std::make_unique<DataSet>(0, 0);
    DataReadResult result;
    readInput(path, in, [&](std::istream& text) { result = readObservations(text, selection, noReadLimits, *data); });
    const std::string subject = path == "-" ? "standard input" : path;
    if (result.status != ReadStatus::ok) throw CommandError{subject, statusText(result)};
    if (yValues == YValues::required && result.yMissingLine != 0) {
        throw CommandError{subject, "line " + std::to_string(result.yMissingLine) +
                                        ": no Y value was found in column " + std::to_string(result.yMissingColumn)};
    }
    data->observationCount = result.rowsRead;
    data->variableCount = result.variablesRead;
    data->fileName = path;
    return data;
}

}  // namespace morvale
