#include "cli/data_input.h"

#include <charconv>
#include <limits>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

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
    // The reader would skip the Y inside the range and then miss an X value, which reads as a short line.
    if (selection.firstColumn != selectAll && selection.firstColumn <= selection.yColumn &&
        selection.yColumn <= selection.lastColumn) {
        throw CommandError{"--columns",
                           arguments.columns + " holds the Y position " + std::to_string(selection.yColumn) +
                               " (--y): the X positions must leave it out",
                           usageStatus};
    }
    return selection;
}

void requireWholeNumber(const std::string& option, const std::string& text) {
    long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error == std::errc::invalid_argument || end != text.data() + text.size()) {
        throw CommandError{option, "\"" + text + "\" is not a whole number", usageStatus};
    }
}

void applyTrainingSize(DataSet& data, const std::string& text) {
    requireWholeNumber("--training", text);
    if (const Refusal refusal = setTrainingSize(data, text)) throw CommandError{"--training", *refusal, usageStatus};
}

std::unique_ptr<DataSet> loadData(const std::string& path, const DataSelection& selection, const ReadChecks& checks,
                                  CommandStreams& streams) {
    auto data = std::make_unique<DataSet>(0, 0);
    DataReadResult result;
    readInput(path, streams.in,
              [&](std::istream& text) { result = readObservations(text, selection, noReadLimits, *data); });
    const std::string subject = inputName(path);
    if (result.status != ReadStatus::ok) throw CommandError{subject, statusText(result)};
    if (checks.yValues == YValues::required && result.yMissingLine != 0) {
        throw CommandError{subject, "line " + std::to_string(result.yMissingLine) +
                                        ": no Y value was found in column " + std::to_string(result.yMissingColumn)};
    }
    const std::vector<std::string> notes = lineNoteTexts(result);
    if (checks.strict && !notes.empty()) throw CommandError{subject, notes.front()};
    for (const std::string& note : notes) streams.err << "morvale: warning: " << subject << ": " << note << "\n";
    data->observationCount = result.rowsRead;
    data->variableCount = result.variablesRead;
    data->fileName = path;
    return data;
}

}  // namespace morvale
