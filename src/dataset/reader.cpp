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

// A stream's text in large blocks; what the reader has not passed is kept
// at the start of the next one.
class TextBlocks {
public:
    explicit TextBlocks(std::streambuf& source) : source_(source), block_(blockSize) {}

    struct Window {
        const char* first;
        const char* last;
        bool ended;  // nothing is left in the stream beyond last
    };
    // The characters from first on (first lying in the window last given),
    // at least count of them unless the text ends first.
    Window from(const char* first, const char* last, std::ptrdiff_t count) {
        const std::ptrdiff_t kept = last - first;
        if (kept > 0) std::memmove(block_.data(), first, static_cast<std::size_t>(kept));
        char* end = block_.data() + kept;
        while (end - block_.data() < count) {
            const std::streamsize got = source_.sgetn(end, block_.data() + block_.size() - end);
            if (got <= 0) return {block_.data(), end, true};
            end += got;
        }
        return {block_.data(), end, false};
    }

private:
    std::streambuf& source_;
    std::vector<char> block_;
};

// A run of the text cut to its first 64 characters.
struct RunText {
    std::array<char, maxRunLength> characters{};
    std::size_t length = 0;
    std::string_view text() const { return {characters.data(), length}; }
};

// The characters of a data file, looked at one ahead. Small and kept apart
// from the blocks, so that its cursor stays in a register.
class DataText {
public:
    DataText(TextBlocks& blocks, RunText& run, const std::function<void()>& onProgress)
        : blocks_(blocks), run_(run), onProgress_(onProgress) {}

    int fileLine() const { return linesEnded_ + 1; }
    long offset() const { return blockOffset_ + (p_ - blockStart_); }  // of the cursor in the text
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
        // readNumber notes the progress for both.
        if (end_ - p_ >= 2 && isBlankInLine(p_[0]) && static_cast<unsigned char>(p_[1]) > blank) {
            ++p_;
            return true;
        }
        while (!atEnd()) {
            if (peek() > blank) return true;
            bump();
        }
        return false;
    }
    // The run at the cursor as a number in value, false when it is illegal
    // (the run is then in the RunText); the cursor is left after it. The
    // plain path reads most runs in place.
    bool readNumber(double& value) {
        fill(runReach);
        const char* after = parsePlainNumber(p_, end_, value);
        if (after != nullptr && (after == end_ || static_cast<unsigned char>(*after) <= blank)) {
            p_ = after;
            noteProgress();
            return true;
        }
        run_.length = 0;
        while (!atEnd() && peek() > blank) {
            const auto c = static_cast<char>(bump());
            if (run_.length < run_.characters.size()) run_.characters[run_.length++] = c;
        }
        const std::optional<double> number = parseDataNumber(run_.text());
        value = number.value_or(0.0);
        return number.has_value();
    }

    // Plain numbers into cells[0..most - 1] while each comes after one blank
    // of the line and has another blank and a run after it, so that the line
    // goes on; returns how many, the cursor after the last. Most of a large
    // file's values are read here.
    int readPlainRunsInLine(double* cells, int most) {
        constexpr std::ptrdiff_t reach = runReach + 2;  // a blank, the run, a blank and the next run's start
        int count = 0;
        if (end_ - p_ < 2 || !startsRun(p_)) return count;
        while (count < most) {
            if (end_ - p_ < reach) {
                fill(reach);
                if (end_ - p_ < reach) break;
            }
            double value = 0;
            const char* after = parsePlainNumber(p_ + 1, end_, value);
            if (after == nullptr || !startsRun(after)) break;
            cells[count++] = value;
            p_ = after;
            noteProgress();
        }
        return count;
    }

private:
    // One blank of the line, then a run.
    static bool startsRun(const char* p) { return isBlankInLine(p[0]) && static_cast<unsigned char>(p[1]) > blank; }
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
    // At least count characters at the cursor, or all that are left.
    void fill(std::ptrdiff_t count) {
        if (end_ - p_ >= count || ended_) return;
        blockOffset_ = offset();
        const TextBlocks::Window window = blocks_.from(p_, end_, count);
        p_ = blockStart_ = window.first;
        end_ = window.last;
        ended_ = window.ended;
    }

    TextBlocks& blocks_;
    RunText& run_;
    const std::function<void()>& onProgress_;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    const char* blockStart_ = nullptr;
    bool ended_ = false;
    long blockOffset_ = 0;  // of the block's first character in the text
    long nextProgress_ = progressCharacters;
    int linesEnded_ = 0;  // CR, LF and CR LF each end one
};

// The characters left in the stream, where it can tell; -1 where it cannot.
std::streamoff charactersLeft(std::streambuf& source) {
    const std::streamoff here = source.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0) return -1;
    const std::streamoff end = source.pubseekoff(0, std::ios::end, std::ios::in);
    source.pubseekpos(here, std::ios::in);
    return end < here ? -1 : end - here;
}

// Room for as many rows as lines like the first fill the text, so that a
// large table is not copied as it grows; at most one row for every two
// characters a value takes at the least.
void reserveRowsLike(ObservationTable& table, long firstLineLength, std::streamoff textLength, int mostRows) {
    constexpr long charactersPerValue = 2;
    constexpr long marginEighths = 9;  // an eighth more than the estimate
    if (textLength <= 0 || firstLineLength <= 0) return;
    const long estimate = textLength / firstLineLength * marginEighths / 8 + 1;
    const long bound = textLength / (charactersPerValue * std::max(1, table.columnCount()));
    table.reserveRows(static_cast<int>(std::min({estimate, bound, static_cast<long>(mostRows)})));
}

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
    const std::streamoff textLength = charactersLeft(*stream.rdbuf());
    TextBlocks blocks(*stream.rdbuf());
    RunText run;
    DataText text(blocks, run, onProgress);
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
    const int yColumn = selection.yColumn;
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
        const bool observation = allRows || (selection.firstRow <= lineNumber && lineNumber <= selection.lastRow);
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
        bool nextEndsLine = text.atLineEnd();
        // The observation's cells, x[rowsStored][0] on, and the table's width, until the table grows.
        double* row = observation ? &data.x[rowsStored][0] : nullptr;
        int columns = data.x.columnCount();
        while (!lineDone && !nextEndsLine) {
            if (allColumns && row != nullptr && position > 0) {
                // The X values up to the Y, the table's width or the last X
                // a line may have, where the line goes on after each.
                const int beforeY = yColumn > position ? yColumn - position - 1 : limits.variables;
                const int most = std::min({beforeY, columns - xFound, limits.variables - 1 - xFound});
                const int taken = most > 0 ? text.readPlainRunsInLine(row + xFound + 1, most) : 0;
                position += taken;
                xFound += taken;
            }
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
                result.numberOutOfRange = decimalExponent(run.text()).has_value();
                return finish();
            }
            const bool isX =
                position != yColumn && (allColumns || position >= selection.firstColumn) && xFound < xLimit;
            if (isX) {
                // Wide enough for the values of any line, stored or not: the
                // last line's count becomes the data set's.
                if (++xFound > columns) {
                    data.x.grow(data.x.rowCount(), xFound);
                    row = observation ? &data.x[rowsStored][0] : nullptr;
                    columns = xFound;
                }
                if (observation) row[xFound] = value;
            }
            if (position == yColumn && observation) {
                data.y[rowsStored] = value;
                yFound = true;
            }

            nextEndsLine = text.atLineEnd();
            const bool yPassed = allColumns || position >= yColumn;
            lineComplete = allColumns ? nextEndsLine : xFound == wantedX;
            lineDone = lineComplete && yPassed;
            if (xFound == limits.variables && !nextEndsLine && yPassed) {
                lineComplete = lineDone = true;
                result.status = ReadStatus::tooManyVariables;
            }
        }
        text.skipLine();
        if (lineNumber == 1)
            reserveRowsLike(data.x, text.offset(), textLength, allRows ? limits.observations : wantedRows);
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
