#include "dataset/reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "dataset/csv_number.h"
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
constexpr std::size_t blockSize = std::size_t{1} << 16;
// A number of the plain path and the character after it are always in the block.
constexpr std::ptrdiff_t runReach = maxRunLength + 1;

// The characters of a data file, read in large blocks and looked at one ahead.
class DataText {
public:
    DataText(std::streambuf& source, const std::function<void()>& onProgress)
        : source_(source), onProgress_(onProgress), block_(blockSize), p_(block_.data()), end_(block_.data()) {}

    int fileLine() const { return linesEnded_ + 1; }
    bool atEnd() {
        const int c = peek();
        return c < 0 || c == ctrlZ;
    }
    bool atLineEnd() {
        const int c = peek();
        return c < 0 || c == ctrlZ || c == carriageReturn || c == lineFeed;
    }
    void skipLine() {
        while (!atLineEnd()) bump();
        if (atEnd()) return;
        if (bump() == carriageReturn && peek() == lineFeed) bump();
    }
    // Past every character up to and including the blank before the next
    // run; false when the text ends first.
    bool skipToRun() {
        // Mostly one blank or tab between two numbers of a line.
        if (end_ - p_ >= 2 && isBlankInLine(p_[0]) && static_cast<unsigned char>(p_[1]) > blank) {
            ++p_;
            noteProgress();
            return true;
        }
        while (!atEnd()) {
            if (peek() > blank) return true;
            bump();
        }
        return false;
    }
    // The run at the cursor as a number in value, false when it is illegal;
    // the cursor is left after it. The plain path reads most runs in place.
    bool readNumber(double& value) {
        fill(runReach);
        const char* after = parsePlainNumber(p_, end_, value);
        if (after != nullptr && (after == end_ || static_cast<unsigned char>(*after) <= blank)) {
            p_ = after;
            noteProgress();
            return true;
        }
        runLength_ = 0;
        while (!atEnd() && peek() > blank) {
            const auto c = static_cast<char>(bump());
            if (runLength_ < run_.size()) run_[runLength_++] = c;
        }
        const std::optional<double> number = parseDataNumber(lastRun());
        value = number.value_or(0.0);
        return number.has_value();
    }
    // The run readNumber last found illegal, cut to its first 64 characters.
    std::string_view lastRun() const { return {run_.data(), runLength_}; }

private:
    static bool isBlankInLine(char c) {
        const auto code = static_cast<unsigned char>(c);
        return code <= blank && code != carriageReturn && code != lineFeed && code != ctrlZ;
    }
    int peek() {
        fill(1);
        return p_ == end_ ? -1 : static_cast<unsigned char>(*p_);
    }
    int bump() {
        const int c = static_cast<unsigned char>(*p_++);
        noteProgress();
        if (c == lineFeed || (c == carriageReturn && peek() != lineFeed)) ++linesEnded_;
        return c;
    }
    void noteProgress() {
        if (offset() < nextProgress_) return;
        nextProgress_ += progressCharacters;
        if (onProgress_) onProgress_();
    }
    long offset() const { return blockOffset_ + (p_ - block_.data()); }
    // At least count characters at the cursor, or all that are left.
    void fill(std::ptrdiff_t count) {
        if (end_ - p_ >= count || sourceDone_) return;
        const auto kept = static_cast<std::size_t>(end_ - p_);
        blockOffset_ = offset();
        std::memmove(block_.data(), p_, kept);
        p_ = block_.data();
        end_ = block_.data() + kept;
        while (end_ - p_ < count) {
            const std::streamsize got = source_.sgetn(end_, block_.data() + block_.size() - end_);
            if (got <= 0) {
                sourceDone_ = true;
                return;
            }
            end_ += got;
        }
    }

    std::streambuf& source_;
    const std::function<void()>& onProgress_;
    std::vector<char> block_;
    const char* p_;
    char* end_;
    bool sourceDone_ = false;
    long blockOffset_ = 0;  // of the block's first character in the text
    long nextProgress_ = progressCharacters;
    int linesEnded_ = 0;  // CR, LF and CR LF each end one
    std::array<char, maxRunLength> run_{};
    std::size_t runLength_ = 0;
};

}  // namespace

std::optional<double> parseDataNumber(std::string_view run) {
    if (run == ".") return 0.0;
    const std::optional<int> exponent = decimalExponent(run);
    if (!exponent || *exponent > maxExponent) return std::nullopt;
    const std::optional<double> value = decimalValue(run.substr(run.front() == '+' ? 1 : 0));
    if (!value || std::fabs(*value) > real6Largest) return std::nullopt;
    return value;
}

DataReadResult readObservations(std::istream& stream, const DataSelection& selection, const ReadLimits& limits,
                                DataSet& data, const std::function<void()>& onProgress) {
    DataText text(*stream.rdbuf(), onProgress);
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
            if (!text.skipToRun()) {  // only blanks were left before the end of the file
                if (allColumns && position > 0) lineComplete = true;
                break;
            }
            if (text.fileLine() != runLine) result.joinedLines.add(runLine);
            ++position;
            double value = 0;
            if (!text.readNumber(value)) {
                result.status = ReadStatus::illegalNumber;
                result.errorLine = lineNumber;
                result.errorColumn = position;
                result.numberOutOfRange = decimalExponent(text.lastRun()).has_value();
                return finish();
            }
            const bool isX = position != selection.yColumn && (allColumns || position >= selection.firstColumn) &&
                             xFound < xLimit;
            if (isX) {
                // Wide enough for the values of any line, stored or not: the
                // last line's count becomes the data set's.
                if (++xFound > data.x.columnCount()) data.x.grow(data.x.rowCount(), xFound);
                if (observation) data.x[rowsStored][xFound] = value;
            }
            if (position == selection.yColumn && observation) {
                data.y[rowsStored] = value;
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
