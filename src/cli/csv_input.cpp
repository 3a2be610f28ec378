/*
 * Turns delimited text into a DataSet. loadCsv settles the delimiter, reads the header, matches
 * the options or the network's variable names against it, and only then reads the observations
 * from the columns found. The header has to come first because both names and the column count are
 * needed to choose columns. Faults of the reader and of the column choice are rethrown as
 * CommandError with the input's name.
 */
#include "cli/csv_input.h"

#include <limits>
#include <ostream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/csv_reader.h"
#include "dataset/rules.h"

namespace morvale {

namespace {

// A given delimiter wins over the file's name. Names other than tab and semicolon give a comma.
char delimiterOf(const std::string& path, const DataArguments& arguments) {
    if (!arguments.delimiter) return delimiterForName(path);
    const std::string& name = *arguments.delimiter;
    if (name == "tab") return '\t';
    if (name == "semicolon") return ';';
    return ',';
}

// The column of a name the network was built with.
int networkColumn(const std::string& name, const std::string& role, const CsvHeader& header) {
    try {
        return columnNamed(name, header.names);
    } catch (const ColumnChoiceError& error) {
        // The role tells the user which variable was not matched. The type stays the same, so the
        // handler in loadCsv still catches it.
        throw ColumnChoiceError(role + ": " + error.what());
    }
}

// The Y and X columns: the network's names where both it and the file have
// them, else the options.
ColumnChoice chooseColumns(const DataArguments& arguments, const DataNeeds& needs, const CsvHeader& header) {
    // Matching by name needs names on both sides; a file without a header or a network without
    // names falls back to the options.
    const bool byNetwork = needs.network != nullptr && !needs.network->empty() && !header.names.empty();
    if (byNetwork && (arguments.x || arguments.columns != "all")) {
        throw CommandError{arguments.x ? "--x" : "--columns",
                           "the network names its X variables, so the file's columns of those names are taken",
                           usageStatus};
    }
    ColumnChoice choice;
    // Y is settled before X because the choice from a list below takes choice.y. When the network
    // goes by name and its Y is unused, the column is not looked up, so a file without it still
    // loads.
    if (needs.yValues == YValues::required && !(byNetwork && needs.yUnused)) {
        if (byNetwork && !arguments.y) {
            choice.y = networkColumn(needs.network->y, "the network's output", header);
        } else {
            // An explicit --y wins even over the network's output name; with neither, column 1 is
            // taken.
            choice.y = chooseColumn(arguments.y.value_or("1"), header.names, header.columnCount);
        }
    }
    if (byNetwork) {
        // The columns follow the network's order, not the file's: inputs a, b are taken as a then
        // b from a file headed b, y, a.
        for (const std::string& name : needs.network->x) {
            choice.x.push_back(networkColumn(name, "an input of the network", header));
        }
        return choice;
    }
    const std::string list = arguments.x.value_or(arguments.columns);
    // The qualifier is needed: unqualified, the name would find the function being defined here,
    // which hides the one in morvale.
    choice.x = morvale::chooseColumns(list, header.names, header.columnCount, choice.y);
    return choice;
}

CsvRequest csvRequest(const DataArguments& arguments, const DataNeeds& needs, const CsvHeader& header) {
    CsvRequest request;
    request.columns = chooseColumns(arguments, needs, header);
    request.dropIncomplete = arguments.dropIncomplete;
    if (arguments.rows != "all") {
        const std::optional<PositionRange> range = parsePositionRange(arguments.rows);
        if (!range)
            throw CommandError{"--rows", "\"" + arguments.rows + "\" is not all or a range FIRST:LAST", usageStatus};
        // How many records the file has is not known yet, so the largest int serves as the upper
        // bound.
        if (const auto refusal = refuseRowRange(*range, std::numeric_limits<int>::max())) {
            throw CommandError{"--rows", refusal->message, usageStatus};
        }
        request.firstRow = range->first;
        request.lastRow = range->last;
    }
    return request;
}

}  // namespace

// A delimiter alone is enough, whatever the path; loadStandardInput relies on this to send "-" to
// loadCsv.
bool isCsvInput(const std::string& path, const DataArguments& arguments) {
    return arguments.delimiter || isCsvFileName(path);
}

std::unique_ptr<DataSet> loadCsv(const std::string& path, const DataArguments& arguments, const DataNeeds& needs,
                                 CommandStreams& streams) {
    const std::string subject = inputName(path);
    // text below is only a view, so input stays a named object that lives until both reading
    // passes are over.
    const InputText input(path, streams.in);
    const std::string_view text = input.text();
    const CsvFormat format{delimiterOf(path, arguments), !arguments.noHeader};
    auto data = std::make_unique<DataSet>(0, 0);
    try {
        const CsvHeader header = readCsvHeader(text, format);
        const CsvRequest request = csvRequest(arguments, needs, header);
        data->names = namesOf(request.columns, header.names);
        const CsvReadResult result = readCsvObservations(text, format, header, request, *data);
        if (result.dropped > 0) {
            streams.err << "morvale: " << subject << ": " << result.dropped
                        << (result.dropped == 1 ? " record" : " records")
                        << " with a chosen cell empty or not a number skipped\n";
        }
    } catch (const CsvError& error) {
        throw CommandError{subject, error.what()};
    } catch (const ColumnChoiceError& error) {
        throw CommandError{subject, error.what()};
    }
    // Comes after the skip message, so a file whose records were all dropped first tells how many.
    if (data->observationCount == 0) throw CommandError{subject, "holds no observations"};
    return data;
}

}  // namespace morvale
