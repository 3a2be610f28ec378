#include "dataset/line_reader.h"

#include <algorithm>
#include <span>

#include "platform/numtext.h"

namespace morvale {

namespace {

// Room for as many rows as lines like the first fill the text, so that a
// large table is not copied as it grows; at most one row for every two
// characters a value takes at the least.
void reserveRowsLike(ObservationTable& table, long firstLineLength, long textLength, int mostRows) {
    constexpr long charactersPerValue = 2;
    constexpr long marginEighths = 9;  // an eighth more than the estimate
    if (textLength <= 0 || firstLineLength <= 0) return;
    const long estimate = textLength / firstLineLength * marginEighths / 8 + 1;
    const long bound = textLength / (charactersPerValue * std::max(1, table.columnCount()));
    table.reserveRowsOfColumns(static_cast<int>(std::min({estimate, bound, static_cast<long>(mostRows)})));
}

}  // namespace

// What the reading of one line has found.
struct LineReader::Line {
    bool observation = false;
    int firstFileLine = 0;
    int position = 0;
    int xFound = 0;
    bool yFound = false;
    bool complete = false;  // its X values are all there
    bool done = false;      // and its Y value, where it comes after them, too
    // The observation's cells, x[rowsStored][0] on, and the table's width, until the table grows.
    double* row = nullptr;
    int columns = 0;
};

LineReader::LineReader(DataText& text, const DataSelection& selection, const ReadLimits& limits, DataSet& data,
                       long textLength)
    : text_(text),
      selection_(selection),
      limits_(limits),
      data_(data),
      textLength_(textLength),
      allRows_(selection.firstRow == noRangeChosen),
      allColumns_(selection.firstColumn == noRangeChosen),
      wantedRows_(selection.lastRow - selection.firstRow + 1),
      wantedX_(selection.lastColumn - selection.firstColumn + 1),
      xLimit_(allColumns_ ? limits.variables : std::clamp(wantedX_, 0, limits.variables)) {}

DataReadResult LineReader::readFile() {
    // Whatever a line does not fill is 0, never a value of the file read before.
    data_.x.fill(0.0);
    data_.y.fill(0.0);
    while (text_.atLineEnd()) {
        if (text_.atEnd()) {
            result_.status = ReadStatus::emptyFile;
            return result_;
        }
        text_.skipLine();
    }
    readLines();
    return result();
}

void LineReader::readLines() {
    while (!text_.atEnd()) {
        if (!readLine()) return;
        if (readingComplete_) return;
    }
    if (!allRows_ && rowsStored_ != wantedRows_) {
        result_.status = ReadStatus::tooFewObservations;
        result_.errorLine = rowsStored_;
    }
}

DataReadResult LineReader::result() const {
    DataReadResult result = result_;
    result.rowsRead = rowsStored_;
    result.variablesRead = lastLineX_;
    if (allColumns_) {
        for (const auto& [width, line] : lineWidths_) {
            if (width < lastLineX_) result.shortLines.add(line);
            if (width > lastLineX_) result.longLines.add(line);
        }
    }
    return result;
}

bool LineReader::readLine() {
    ++lineNumber_;
    Line line;
    line.observation = allRows_ || (selection_.firstRow <= lineNumber_ && lineNumber_ <= selection_.lastRow);
    // A new row is set once, by its line and then zeros, not zeroed first.
    const bool newRow = line.observation && ++rowsStored_ > data_.x.rowCount();
    if (newRow) {
        data_.x.growUnset(rowsStored_);
        data_.y.resize(static_cast<std::size_t>(rowsStored_) + 1);
    }
    line.firstFileLine = text_.fileLine();
    line.row = line.observation ? &data_.x[rowsStored_][0] : nullptr;
    line.columns = data_.x.columnCount();
    const bool read = readValues(line);
    if (newRow) {
        const std::span<double> row = data_.x.rowWithRoom(rowsStored_);
        row.front() = 0.0;
        std::fill(row.begin() + line.xFound + 1, row.end(), 0.0);
    }
    lastLineX_ = line.xFound;
    if (!read) {
        noteIllegalNumber(line);
        return false;
    }
    text_.skipLine();
    if (lineNumber_ == 1)
        reserveRowsLike(data_.x, text_.offset(), textLength_, allRows_ ? limits_.observations : wantedRows_);
    if (line.observation) lineWidths_.emplace_back(line.xFound, line.firstFileLine);
    if (line.observation && !line.yFound && result_.yMissingLine == 0) {
        result_.yMissingLine = lineNumber_;
        result_.yMissingColumn = selection_.yColumn;
    }
    if (!line.complete) {
        result_.status = ReadStatus::tooFewVariables;
        result_.errorColumn = line.xFound;
        errorColumnSet_ = true;
    }
    readingComplete_ = allRows_ ? text_.atEnd() : rowsStored_ == wantedRows_;
    if (rowsStored_ == limits_.observations && !text_.atEnd()) {
        result_.status = ReadStatus::tooManyObservations;
        stopped_ = true;
        return false;
    }
    return true;
}

// The values of the line up to its end or up to what the selection takes;
// false at an illegal number.
bool LineReader::readValues(Line& line) {
    bool nextEndsLine = text_.atLineEnd();
    while (!line.done && !nextEndsLine) {
        if (allColumns_ && line.row != nullptr && line.position > 0 && takePlainRuns(line)) break;
        const int runLine = text_.fileLine();
        if (!text_.skipToRun()) {  // only blanks were left before the end of the file
            if (allColumns_ && line.position > 0) line.complete = true;
            break;
        }
        if (text_.fileLine() != runLine) result_.joinedLines.add(runLine);
        ++line.position;
        double value = 0;
        if (!text_.readNumber(value)) return false;
        store(line, value);
        nextEndsLine = text_.atLineEnd();
        judge(line, nextEndsLine);
    }
    return true;
}

// The X values up to the Y, the table's width or the last X a line may
// have, where the line goes on after each or ends right after the last;
// true when it ended, the line then complete.
bool LineReader::takePlainRuns(Line& line) {
    const int yColumn = selection_.yColumn;
    const int beforeY = yColumn > line.position ? yColumn - line.position - 1 : limits_.variables;
    const int most = std::min({beforeY, line.columns - line.xFound, limits_.variables - 1 - line.xFound});
    if (most <= 0) return false;
    const DataText::PlainRuns runs = text_.readPlainRunsInLine(line.row + line.xFound + 1, most);
    line.position += runs.count;
    line.xFound += runs.count;
    if (runs.lineEnded) line.complete = line.done = true;
    return runs.lineEnded;
}

void LineReader::store(Line& line, double value) {
    const bool isX = line.position != selection_.yColumn && (allColumns_ || line.position >= selection_.firstColumn) &&
                     line.xFound < xLimit_;
    if (isX) {
        // Wide enough for the values of any line, stored or not: the last
        // line's count becomes the data set's.
        if (++line.xFound > line.columns) {
            data_.x.grow(data_.x.rowCount(), line.xFound);
            line.row = line.observation ? &data_.x[rowsStored_][0] : nullptr;
            line.columns = line.xFound;
        }
        if (line.observation) line.row[line.xFound] = value;
    }
    if (line.position == selection_.yColumn && line.observation) {
        data_.y[rowsStored_] = value;
        line.yFound = true;
    }
}

void LineReader::judge(Line& line, bool nextEndsLine) {
    const bool yPassed = allColumns_ || line.position >= selection_.yColumn;
    line.complete = allColumns_ ? nextEndsLine : line.xFound == wantedX_;
    line.done = line.complete && yPassed;
    if (line.xFound == limits_.variables && !nextEndsLine && yPassed) {
        line.complete = line.done = true;
        result_.status = ReadStatus::tooManyVariables;
    }
}

void LineReader::noteIllegalNumber(const Line& line) {
    result_.status = ReadStatus::illegalNumber;
    result_.errorLine = lineNumber_;
    result_.errorColumn = line.position;
    result_.numberOutOfRange = decimalExponent(text_.run().text()).has_value();
    errorColumnSet_ = true;
    stopped_ = true;
}

void LineReader::takeOver(LineReader& later) {
    const int fileLines = fileLinesEnded();
    const auto onward = [fileLines](LineNote& note, const LineNote& laterNote) {
        if (laterNote.count == 0) return;
        if (note.count == 0) note.firstLine = laterNote.firstLine + fileLines;
        note.count += laterNote.count;
    };
    DataReadResult& mine = result_;
    const DataReadResult& theirs = later.result_;
    onward(mine.joinedLines, theirs.joinedLines);
    if (mine.yMissingLine == 0 && theirs.yMissingLine != 0) {
        mine.yMissingLine = theirs.yMissingLine + lineNumber_;
        mine.yMissingColumn = theirs.yMissingColumn;
    }
    if (theirs.status != ReadStatus::ok) mine.status = theirs.status;
    if (later.errorColumnSet_) {
        mine.errorColumn = theirs.errorColumn;
        errorColumnSet_ = true;
    }
    if (theirs.status == ReadStatus::illegalNumber) {
        mine.errorLine = theirs.errorLine + lineNumber_;
        mine.numberOutOfRange = theirs.numberOutOfRange;
    }
    for (const auto& [width, line] : later.lineWidths_) lineWidths_.emplace_back(width, line + fileLines);
    if (later.lineNumber_ > 0) lastLineX_ = later.lastLineX_;
    lineNumber_ += later.lineNumber_;
    rowsStored_ += later.rowsStored_;
    fileLinesTakenOver_ += later.fileLinesEnded();
    stopped_ = stopped_ || later.stopped();
}

}  // namespace morvale
