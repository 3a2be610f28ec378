#include "cli/csv_input.h"

#include <algorithm>
#include <limits>
#include <ostream>

#include "cli/command_error.h"
#include "cli/files.h"
#include "dataset/csv_number.h"
#include "dataset/csv_reader.h"
#include "dataset/rules.h"
#include "request/build_options.h"

namespace morvale {

namespace {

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
        throw ColumnChoiceError(role + ": " + error.what());
    }
}

// A first column without a name before named ones holds the rows' labels,
// as R writes its row names: no X of its own.
bool takesRowLabels(const CsvHeader& header, int y) {
    return header.names.size() > 1 && header.names.front().empty() && y != 1;
}

// The Y and X columns: the network's names where both it and the file have
// them, else the options. A network without names cannot say which column
// is its Y, so then --y must.
ColumnChoice chooseColumns(const DataArguments& arguments, const DataNeeds& needs, const CsvHeader& header,
                           const std::string& subject) {
    const bool named = needs.network != nullptr && (!needs.network->y.empty() || !needs.network->x.empty());
    if (needs.network != nullptr && !named && !arguments.y && needs.yValues == YValues::required) {
        throw CommandError{subject,
                           "the network keeps no column names, so which column is its Y cannot be told: say it with "
                           "--y (and the X columns with --x, all the others by default)",
                           usageStatus};
    }
    const bool byNetwork = named && !header.names.empty();
    if (byNetwork && (arguments.x || arguments.columns != "all")) {
        throw CommandError{arguments.x ? "--x" : "--columns",
                           "the network names its X variables, so the file's columns of those names are taken",
                           usageStatus};
    }
    ColumnChoice choice;
    if (needs.yValues == YValues::required && !(byNetwork && needs.yUnused)) {
        if (byNetwork && !arguments.y && !needs.network->y.empty()) {
            choice.y = networkColumn(needs.network->y, "the network's output", header);
        } else {
            choice.y = chooseColumn(arguments.y.value_or("1"), header.names, header.columnCount);
        }
    }
    if (byNetwork) {
        for (const std::string& name : needs.network->x) {
            choice.x.push_back(networkColumn(name, "an input of the network", header));
        }
        return choice;
    }
    const std::string list = arguments.x.value_or(arguments.columns);
    choice.x = morvale::chooseColumns(list, header.names, header.columnCount, choice.y);
    if (list == "all" && takesRowLabels(header, choice.y)) choice.x.erase(choice.x.begin());
    return choice;
}

CsvRequest csvRequest(const DataArguments& arguments, const DataNeeds& needs, const CsvHeader& header,
                      const std::string& subject) {
    CsvRequest request;
    request.columns = chooseColumns(arguments, needs, header, subject);
    request.dropIncomplete = arguments.dropIncomplete;
    if (arguments.rows != "all") {
        const std::optional<PositionRange> range = parsePositionRange(arguments.rows);
        if (!range)
            throw CommandError{"--rows", "\"" + arguments.rows + "\" is not all or a range FIRST:LAST", usageStatus};
        if (const auto refusal = refuseRowRange(*range, std::numeric_limits<int>::max())) {
            throw CommandError{"--rows", refusal->message, usageStatus};
        }
        request.firstRow = range->first;
        request.lastRow = range->last;
    }
    return request;
}

// The reader keeps neither a row's record number nor the text of other
// columns, so the records are split again, and those it took found as it
// finds them: every chosen cell a number.
void labelRows(std::string_view text, const CsvFormat& format, const CsvHeader& header, const CsvRequest& request,
               const DataArguments& arguments, DataSet& data) {
    const int idColumn = arguments.id ? chooseColumn(*arguments.id, header.names, header.columnCount) : 0;
    std::vector<int> chosen = request.columns.x;
    if (request.columns.y > 0) chosen.push_back(request.columns.y);
    const std::vector<std::vector<std::string>> records = splitCsv(text, format.delimiter);
    const int first = format.header ? 1 : 0, count = static_cast<int>(records.size()) - first;
    for (int record = request.firstRow; record <= std::min(request.lastRow, count); ++record) {
        const std::vector<std::string>& fields = records[static_cast<std::size_t>(first + record - 1)];
        const auto cell = [&](int column) -> const std::string* {
            return column <= static_cast<int>(fields.size()) ? &fields[static_cast<std::size_t>(column) - 1] : nullptr;
        };
        if (!std::all_of(chosen.begin(), chosen.end(),
                         [&](int column) { return cell(column) && parseCsvNumber(*cell(column)); })) {
            continue;
        }
        data.recordNumbers.push_back(record);
        if (idColumn > 0) data.rowLabels.push_back(cell(idColumn) ? *cell(idColumn) : "");
    }
    if (data.recordNumbers.size() != static_cast<std::size_t>(data.observationCount)) {
        throw CsvError("the records could not be numbered as they were read");
    }
}

}  // namespace

bool isCsvInput(const std::string& path, const DataArguments& arguments) {
    return arguments.delimiter || isCsvFileName(path);
}

std::unique_ptr<DataSet> loadCsv(const std::string& path, const DataArguments& arguments, const DataNeeds& needs,
                                 CommandStreams& streams) {
    const std::string subject = inputName(path);
    const InputText input(path, streams.in);
    const CsvFormat format{delimiterOf(path, arguments), !arguments.noHeader};
    auto data = std::make_unique<DataSet>(0, 0);
    CsvReadResult result;
    input.read([&](std::string_view text) {
        try {
            const CsvHeader header = readCsvHeader(text, format);
            const CsvRequest request = csvRequest(arguments, needs, header, subject);
            if (!arguments.x && arguments.columns == "all" && takesRowLabels(header, request.columns.y)) {
                streams.err << "morvale: " << subject
                            << ": column 1 has no name: taken as the rows' labels, not an X\n";
            }
            data->names = namesOf(request.columns, header.names);
            data->yColumn = request.columns.y;
            result = readCsvObservations(text, format, header, request, *data, defaultThreadCount());
            if (result.dropped > 0 || arguments.id) labelRows(text, format, header, request, arguments, *data);
        } catch (const CsvError& error) {
            throw CommandError{subject, error.what()};
        } catch (const ColumnChoiceError& error) {
            throw CommandError{subject, error.what()};
        }
    });
    if (arguments.dropIncomplete) data->droppedRecords = result.dropped;
    if (result.dropped > 0) {
        streams.err << "morvale: " << subject << ": " << result.dropped
                    << (result.dropped == 1 ? " record" : " records")
                    << " with a chosen cell empty or not a number skipped\n";
    }
    if (data->observationCount == 0) throw CommandError{subject, "holds no observations"};
    return data;
}

}  // namespace morvale
