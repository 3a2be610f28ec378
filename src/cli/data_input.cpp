/*
 * Loads the observations a command works on, from a file or standard input, as CSV or in the
 * program's own number format. loadData picks the route: a CSV name or a delimiter leads to
 * loadCsv, standard input without a delimiter has its first line examined, and the rest goes to
 * loadProgramFormat. That function turns the options into a DataSelection, lets the reader fill
 * the DataSet, and sets counts and Y column once the result has passed its checks. The training
 * size is a separate step, applied by applyTrainingSize to a DataSet the caller already has.
 */
#include "cli/data_input.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <iterator>
#include <limits>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command_error.h"
#include "cli/csv_input.h"
#include "cli/files.h"
#include "dataset/rules.h"
#include "request/build_options.h"

namespace morvale {

namespace {

// The two error fields change meaning with the status. errorColumn is the place of the bad value
// for illegalNumber but the number of X variables found for tooFewVariables; errorLine is a line
// number for the first and the count of observations found for tooFewObservations. Statuses
// without a message give an empty string.
std::string statusText(const DataReadResult& result) {
    const std::string x = std::to_string(result.errorColumn);
    switch (result.status) {
    case ReadStatus::illegalNumber:
        return "line " + std::to_string(result.errorLine) + ", value " + x +
               (result.numberOutOfRange ? ": the number is outside the range a network file holds (magnitudes up to "
                                          "1.7e38, exponents from -63 to 63)"
                                        : ": illegal characters were found in a number");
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

// The lines the format reads otherwise than they look, each as a sentence.
std::vector<std::string> lineNoteTexts(const DataReadResult& result) {
    // The order matters: under --strict the first text made from this table becomes the error. The
    // notes are references into result, which outlives them.
    const struct {
        const LineNote& note;
        const char* what;
    } notes[] = {
        {result.joinedLines, "ended with a blank: the next line's numbers were joined to them"},
        {result.shortLines, "held fewer values than the last line: the missing ones were read as 0"},
        {result.longLines, "held more values than the last line: the extra ones were dropped"},
    };
    std::vector<std::string> texts;
    for (const auto& [note, what] : notes) {
        if (note.count == 0) continue;
        texts.push_back(std::to_string(note.count) + (note.count == 1 ? " line " : " lines ") + what +
                        ", first at line " + std::to_string(note.firstLine));
    }
    return texts;
}

// A range option, refused as the dialog refuses it but without its upper bound.
void applyRange(const std::string& option, const std::string& text,
                std::optional<RangeRefusal> (*refuse)(PositionRange range, int most), int& first, int& last) {
    // Returning here leaves first and last as the caller set them, so "all" keeps the selection's
    // initial values.
    if (text == "all") return;
    const std::optional<PositionRange> range = parsePositionRange(text);
    if (!range) throw CommandError{option, "\"" + text + "\" is not all or a range FIRST:LAST", usageStatus};
    // refuse is the rule for rows or for columns. The largest int is passed as its upper bound,
    // since the file has not been read yet.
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
    // from_chars stops at the first character that is no digit, so "3a" and "price" fail the test
    // below as names. "0", "-2" and "99999999999" are consumed whole and get the range message
    // instead.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
    if (end != text.data() + text.size() || error == std::errc::invalid_argument) {
        throw CommandError{"--y", "\"" + text + "\" is no position: columns are named in CSV and TSV files only",
                           usageStatus};
    }
    if (error != std::errc{} || position < 1) {
        throw CommandError{"--y",
                           "Value " + text + " not in range 1 to " + std::to_string(std::numeric_limits<int>::max()),
                           usageStatus};
    }
    return position;
}

// The selection, checked as the dialog checks it; CommandError otherwise.
DataSelection dataSelection(const DataArguments& arguments, const DataNeeds& needs, const std::string& path) {
    // Only the first of these options that was given is reported: --x together with --no-header
    // names --x.
    const char* csvOnly = arguments.x                ? "--x"
                          : arguments.id             ? "--id"
                          : arguments.noHeader       ? "--no-header"
                          : arguments.dropIncomplete ? "--drop-incomplete"
                                                     : nullptr;
    if (csvOnly != nullptr) {
        throw CommandError{csvOnly,
                           "is for CSV and TSV files; " + path +
                               " is read in the program's format (name it .csv or .tsv, or give --delimiter)",
                           usageStatus};
    }
    DataSelection selection;
    applyRange("--rows", arguments.rows, refuseRowRange, selection.firstRow, selection.lastRow);
    applyRange("--columns", arguments.columns, refuseColumnRange, selection.firstColumn, selection.lastColumn);
    selection.yColumn = yPosition(arguments);
    // The reader would skip the Y inside the range and then miss an X value, which reads as a short line.
    if (selection.firstColumn != noRangeChosen && selection.firstColumn <= selection.yColumn &&
        selection.yColumn <= selection.lastColumn) {
        // --columns 2:5 with --y 3 ends here; with Y at position 1 the same range passes.
        throw CommandError{"--columns",
                           arguments.columns + " holds the Y position " + std::to_string(selection.yColumn) +
                               " (--y): the X positions must leave it out",
                           usageStatus};
    }
    if (needs.yValues == YValues::absent) {
        // Every value of a line is an X; the Y column lies beyond them, where nothing is read.
        selection.firstColumn = 1;
        // With 3 X variables the X positions are 1 to 3 and Y is 4. This replaces what --columns
        // and --y chose, but both have been checked above, so a malformed value is still refused.
        selection.lastColumn = needs.xOnlyVariables;
        selection.yColumn = needs.xOnlyVariables + 1;
    }
    return selection;
}

std::unique_ptr<DataSet> loadProgramFormat(const std::string& path, const DataArguments& arguments,
                                           const DataNeeds& needs, CommandStreams& streams) {
    // Made before the input is opened, so a wrong option is reported without reading anything.
    const DataSelection selection = dataSelection(arguments, needs, path);
    auto data = std::make_unique<DataSet>(0, 0);
    DataReadResult result;
    // The InputText is a temporary that ends with this statement; what is needed later must be in
    // result or data by then.
    InputText(path, streams.in).read([&](std::string_view text) {
        result = readObservations(text, selection, noReadLimits, *data, defaultThreadCount());
    });
    const std::string subject = inputName(path);
    if (result.status != ReadStatus::ok) throw CommandError{subject, statusText(result)};
    // A yMissingLine of 0 means no line lacked its Y. Where Y is absent by design, the selected
    // column lies past the X values, so a missing one is expected and must not be refused.
    if (needs.yValues == YValues::required && result.yMissingLine != 0) {
        throw CommandError{subject, "line " + std::to_string(result.yMissingLine) +
                                        ": no Y value was found in column " + std::to_string(result.yMissingColumn)};
    }
    const std::vector<std::string> notes = lineNoteTexts(result);
    // Under --strict the first note becomes the error and the others are not shown; otherwise each
    // one is a warning and the data is kept.
    if (arguments.strict && !notes.empty()) throw CommandError{subject, notes.front()};
    for (const std::string& note : notes) streams.err << "morvale: warning: " << subject << ": " << note << "\n";
    // The DataSet was created with both sizes 0; its real counts come from the reader's result.
    data->observationCount = result.rowsRead;
    data->variableCount = result.variablesRead;
    data->yColumn = selection.yColumn;
    return data;
}

// The path that stands for standard input, also stored as the file name of data read from it.
constexpr const char* standardInputName = "-";

// Standard input has no name to tell CSV by, so its first line does: a
// comma or a semicolon, or a tab in a line of names, is no line of numbers.
std::optional<std::string> sniffedDelimiter(std::string_view text) {
    // Without a line break find gives npos, and substr then takes the whole text.
    const std::string_view line = text.substr(0, text.find('\n'));
    if (line.find(',') != std::string_view::npos) return "comma";
    if (line.find(';') != std::string_view::npos) return "semicolon";
    // e and E are left out because they occur in numbers: "1e5", tab, "2" stays a line of numbers,
    // while "price", tab, "size" is taken as tab-separated names.
    const bool named =
        std::any_of(line.begin(), line.end(), [](char c) { return std::isalpha(c) && c != 'e' && c != 'E'; });
    if (named && line.find('\t') != std::string_view::npos) return "tab";
    return std::nullopt;
}

std::unique_ptr<DataSet> loadStandardInput(const DataArguments& arguments, const DataNeeds& needs,
                                           CommandStreams& streams) {
    // The stream can be consumed only once, so all of it is copied: the first line is examined in
    // the copy, and the loader then reads the copy from its start.
    std::istringstream copy(std::string(std::istreambuf_iterator<char>(streams.in), {}));
    DataArguments sniffed = arguments;
    // Nothing the user chose is lost, since loadData comes here only when no delimiter was given.
    // If none is found, "-" is no CSV name either and the program's format is read.
    sniffed.delimiter = sniffedDelimiter(copy.str());
    std::unique_ptr<DataSet> data;
    {
        // The loaders see the copy as their input, while their messages still go to the real error
        // stream.
        CommandStreams reading{copy, streams.out, streams.err, streams.errIsTerminal};
        data = isCsvInput(standardInputName, sniffed) ? loadCsv(standardInputName, sniffed, needs, reading)
                                                      : loadProgramFormat(standardInputName, sniffed, needs, reading);
    }
    data->fileName = standardInputName;
    return data;
}

}  // namespace

// Checks the form only and returns no value. "-5" passes, and so does a number too large for long,
// because out_of_range is not refused here; "2.5", "+5" and "5 " are refused.
void requireWholeNumber(const std::string& option, const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw CommandError{option, "\"" + text + "\" is not a whole number", usageStatus};
    }
}

void applyTrainingSize(DataSet& data, const std::string& text) {
    requireWholeNumber("--training", text);
    // setTrainingSize takes the text itself and judges the size against the data; a Refusal that
    // is set carries the message.
    if (const Refusal refusal = setTrainingSize(data, text)) throw CommandError{"--training", *refusal, usageStatus};
}

std::unique_ptr<DataSet> loadData(const std::string& path, const DataArguments& arguments, const DataNeeds& needs,
                                  CommandStreams& streams) {
    // Standard input with an explicit delimiter skips the examination and goes straight to loadCsv
    // below.
    if (path == standardInputName && !isCsvInput(path, arguments)) return loadStandardInput(arguments, needs, streams);
    std::unique_ptr<DataSet> data = isCsvInput(path, arguments) ? loadCsv(path, arguments, needs, streams)
                                                                : loadProgramFormat(path, arguments, needs, streams);
    // Neither loader sets the file name, so each route must do it after loading; loadStandardInput
    // does so for its own.
    data->fileName = path;
    return data;
}

}  // namespace morvale
