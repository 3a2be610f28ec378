#include "cli/data_input.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>

#include "cli/command_error.h"
#include "cli/csv_input.h"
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

// The Y position of the program's format, which has no names.
int yPosition(const DataArguments& arguments) {
    const std::string text = arguments.y.value_or("1");
    int position = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    if (end != text.data() + text.size() || error == std::errc::invalid_argument) {
        throw CommandError{"--y", "\"" + text + "\" is no position: columns are named in CSV and TSV files only",
                           usageStatus};
    }
    if (error != std::errc{} || position < 1) {
        throw CommandError{"--y", "Value " + text + " not in range 1 to " + std::to_string(std::numeric_limits<int>::max()),
                           usageStatus};
    }
    return position;
}

// The selection, checked as the dialog checks it; CommandError otherwise.
DataSelection dataSelection(const DataArguments& arguments, const DataNeeds& needs, const std::string& path) {
    const char* csvOnly = arguments.x                ? "--x"
                          : arguments.noHeader       ? "--no-header"
                          : arguments.dropIncomplete ? "--drop-incomplete"
                                                     : nullptr;
    if (csvOnly != nullptr) {
        throw CommandError{csvOnly, "is for CSV and TSV files; " + path +
                                        " is read in the program's format (name it .csv or .tsv, or give --delimiter)",
                           usageStatus};
    }
    DataSelection selection;
    applyRange("--rows", arguments.rows, refuseRowRange, selection.firstRow, selection.lastRow);
    applyRange("--columns", arguments.columns, refuseColumnRange, selection.firstColumn, selection.lastColumn);
    selection.yColumn = yPosition(arguments);
    if (needs.yValues == YValues::absent) {
        // Every value of a line is an X; the Y column lies beyond them, where nothing is read.
        selection.firstColumn = 1;
        selection.lastColumn = needs.xOnlyVariables;
        selection.yColumn = needs.xOnlyVariables + 1;
    }
    return selection;
}

std::unique_ptr<DataSet> loadProgramFormat(const std::string& path, const DataArguments& arguments,
                                           const DataNeeds& needs, std::istream& in) {
    const DataSelection selection = dataSelection(arguments, needs, path);
    auto data = std::make_unique<DataSet>(0, 0);
    DataReadResult result;
    readInput(path, in, [&](std::istream& text) { result = readObservations(text, selection, noReadLimits, *data); });
    const std::string subject = path == "-" ? "standard input" : path;
    if (result.status != ReadStatus::ok) throw CommandError{subject, statusText(result)};
    if (needs.yValues == YValues::required && result.yMissingLine != 0) {
        throw CommandError{subject, "line " + std::to_string(result.yMissingLine) +
                                        ": no Y value was found in column " + std::to_string(result.yMissingColumn)};
    }
    data->observationCount = result.rowsRead;
    data->variableCount = result.variablesRead;
    return data;
}

}  // namespace

void addDataOptions(CLI::App& command, DataArguments& arguments) {
    command.add_option("--rows", arguments.rows,
                       "Lines taken as observations (in CSV, records after the header): all (the default) or FIRST:LAST")
        ->type_name("A:B");
    command.add_option("--columns", arguments.columns,
                       "Positions of the X values in a line: all (the default, all but the Y) or FIRST:LAST")
        ->type_name("A:B");
    command.add_option("--y", arguments.y, "Position of the Y value in a line (1, the default); in CSV, or its column's name")
        ->type_name("COLUMN");
    command.add_option("--x", arguments.x,
                       "CSV: the X columns, by name or position, separated by commas; ranges FIRST:LAST of either")
        ->type_name("LIST");
    command.add_option("--delimiter", arguments.delimiter,
                       "Read the file as CSV with this delimiter: comma, semicolon, tab (by default CSV for a .csv name, "
                       "TSV for .tsv)")
        ->check(CLI::IsMember({"comma", "semicolon", "tab"}))
        ->type_name("D");
    command.add_flag("--no-header", arguments.noHeader, "CSV: the first record is data, not the columns' names");
    command.add_flag("--drop-incomplete", arguments.dropIncomplete,
                     "CSV: skip a record with a chosen cell empty or not a number, and say how many were skipped");
}

std::unique_ptr<DataSet> loadData(const std::string& path, const DataArguments& arguments, const DataNeeds& needs,
                                  CommandStreams& streams) {
    std::unique_ptr<DataSet> data = isCsvInput(path, arguments) ? loadCsv(path, arguments, needs, streams)
                                                                : loadProgramFormat(path, arguments, needs, streams.in);
    data->fileName = path;
    return data;
}

}  // namespace morvale
