#include "dataset/reader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

namespace {

constexpr int carriageReturn = 13;
constexpr int lineFeed = 10;
constexpr int ctrlZ = 26;
constexpr int blank = 32;
constexpr std::size_t maxRunLength = 64;
constexpr int maxExponent = 63;
constexpr long progressCharacters = 1024;

// The characters of a data file, looked at one ahead.
struct DataText {
    std::streambuf& buffer;
    const std::function<void()>& onProgress;
    long consumed = 0;
    int linesEnded = 0;  // CR, LF and CR LF each end one

    int bump() {
        if (++consumed % progressCharacters == 0 && onProgress) onProgress();
        const int c = buffer.sbumpc();
        if (c == lineFeed || (c == carriageReturn && peek() != lineFeed)) ++linesEnded;
        return c;
    }
    int fileLine() const { return linesEnded + 1; }
    int peek() {
        const auto c = buffer.sgetc();
        return c == std::char_traits<char>::eof() ? -1 : c;
    }
    bool atEnd() {
        const int c = peek();
        return c < 0 || c == ctrlZ;
    }
    bool atLineEnd() {
        const int c = peek();
        return atEnd() || c == carriageReturn || c == lineFeed;
    }
    void skipLine() {
        while (!atLineEnd()) bump();
        if (atEnd()) return;
        if (bump() == carriageReturn && peek() == lineFeed) bump();
    }
    // The next run of characters above the blank, cut to its first 64;
    // empty when the text ends first.
    std::string readRun() {
        while (!atEnd() && peek() <= blank) bump();
        std::string run;
        while (!atEnd() && peek() > blank) {
            const auto c = static_cast<char>(bump());
            if (run.size() < maxRunLength) run.push_back(c);
        }
        return run;
    }
};

}  // namespace

std::optional<double> parseDataNumber(std::string_view run) {
    if (run == ".") return 0.0;
    const std::optional<int> exponent = decimalExponent(run);
    if (!exponent || *exponent > maxExponent) return std::nullopt;
    const std::size_t start = run.front() == '+' ? 1 : 0;
    double value = 0;
    const auto [end, error] = std::from_chars(run.data() + start, run.data() + run.size(), value);
    if (error != std::errc{} || end != run.data() + run.size()) return std::nullopt;
    if (!std::isfinite(value) || std::fabs(value) > real6Largest) return std::nullopt;
    return value;
}

DataReadResult readObservations(std::istream& stream, const DataSelection& selection, const ReadLimits& limits,
                                DataSet& data, const std::function<void()>& onProgress) {
    DataText text{*stream.rdbuf(), onProgress};
    DataReadResult result;
    // Whatever a line does not fill is 0, never a value of the file read before.
    data.x.fill(0.0);
    data.y.fill(0.0);
    if (text.atEnd()) {
        result.status = ReadStatus::emptyFile;
        return result;
    }
    while (text.atLineEnd()) {
        if (text.atEnd()) {
            result.status = ReadStatus::emptyFile;
            return result;
        }
        text.skipLine();
    }

    const bool allRows = selection.firstRow == noRangeChosen;
    const bool allColumns = selection.firstColumn == noRangeChosen;
    const int wantedRows = selection.lastRow - selection.firstRow + 1;
    const int wantedX = selection.lastColumn - selection.firstColumn + 1;
    // The table's bound, whatever the selection asks for.
    const int xLimit = allColumns ? limits.variables : std::clamp(wantedX, 0, limits.variables);

    int lineNumber = 0;
    int rowsStored = 0;
    int xFound = 0;
    bool readingComplete = false;
    // Each observation's X count and the file line it starts on, to note short and long lines.
    std::vector<std::pair<int, int>> lineWidths;
    auto finish = [&] {
        result.rowsRead = rowsStored;
        result.variablesRead = xFound;
        if (allColumns) {
            for (const auto& [width, line] : lineWidths) {
                if (width < xFound) result.shortLines.add(line);
                if (width > xFound) result.longLines.add(line);
            }
        }
        return result;
    };

    while (!text.atEnd()) {
        ++lineNumber;
        const bool observation =
            allRows || (selection.firstRow <= lineNumber && lineNumber <= selection.lastRow);
        if (observation && ++rowsStored > data.x.rowCount()) {
            data.x.grow(rowsStored, data.x.columnCount());
            data.y.resize(static_cast<std::size_t>(rowsStored) + 1);
        }
        xFound = 0;
        const int firstFileLine = text.fileLine();
        int position = 0;
        bool yFound = false;
        bool lineComplete = false;  // its X values are all there
        bool lineDone = false;      // and its Y value, where it comes after them, too
        while (!lineDone && !text.atLineEnd()) {
            const int runLine = text.fileLine();
            const std::string run = text.readRun();
            if (run.empty()) {  // only blanks were left before the end of the file
                if (allColumns && position > 0) lineComplete = true;
                break;
            }
            if (text.fileLine() != runLine) result.joinedLines.add(runLine);
            ++position;
            const auto value = parseDataNumber(run);
            if (!value) {
                result.status = ReadStatus::illegalNumber;
                result.errorLine = lineNumber;
                result.errorColumn = position;
                result.numberOutOfRange = decimalExponent(run).has_value();
                return finish();
            }
            const bool isX = position != selection.yColumn && (allColumns || position >= selection.firstColumn) &&
                             xFound < xLimit;
            if (isX) {
                // Wide enough for the values of any line, stored or not: the
                // last line's count becomes the data set's.
                if (++xFound > data.x.columnCount()) data.x.grow(data.x.rowCount(), xFound);
                if (observation) data.x[rowsStored][xFound] = *value;
            }
            if (position == selection.yColumn && observation) {
                data.y[rowsStored] = *value;
                yFound = true;
            }

            const bool nextEndsLine = text.atLineEnd();
            const bool yPassed = allColumns || position >= selection.yColumn;
            lineComplete = allColumns ? nextEndsLine : xFound == wantedX;
            lineDone = lineComplete && yPassed;
            if (xFound == limits.variables && !nextEndsLine && yPassed) {
                lineComplete = lineDone = true;
                result.status = ReadStatus::tooManyVariables;
            }
        }
        text.skipLine();
        if (observation) lineWidths.emplace_back(xFound, firstFileLine);
        if (observation && !yFound && result.yMissingLine == 0) {
            result.yMissingLine = lineNumber;
            result.yMissingColumn = selection.yColumn;
        }
        if (!lineComplete) {
            result.status = ReadStatus::tooFewVariables;
            result.errorColumn = xFound;
        }
        readingComplete = allRows ? text.atEnd() : rowsStored == wantedRows;
        if (rowsStored == limits.observations && !text.atEnd()) {
            result.status = ReadStatus::tooManyObservations;
            return finish();
        }
        if (readingComplete) break;
    }
    if (!readingComplete) {
        result.status = ReadStatus::tooFewObservations;
        result.errorLine = rowsStored;
    }
    return finish();
}

}  // namespace morvale
