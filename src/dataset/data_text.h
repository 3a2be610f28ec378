// The characters of a data file in the program's format, from a stream in
// large blocks or from text in memory, looked at one ahead.
#pragma once

#include <array>
#include <cstddef>
#include <cstring>
#include <functional>
#include <optional>
#include <streambuf>
#include <string_view>
#include <vector>

#include "dataset/csv_number.h"
#include "dataset/reader.h"

namespace morvale {

namespace data_text {

constexpr int carriageReturn = 13;
constexpr int lineFeed = 10;
constexpr int ctrlZ = 26;
constexpr int blank = 32;
constexpr std::size_t maxRunLength = 64;
constexpr long progressCharacters = 1024;
constexpr std::size_t blockSize = std::size_t{1} << 16;
// A number of the plain path and the character after it are always in the block.
constexpr std::ptrdiff_t runReach = maxRunLength + 1;

inline bool isBlankInLine(char c) {
    const auto code = static_cast<unsigned char>(c);
    return code <= blank && code != carriageReturn && code != lineFeed && code != ctrlZ;
}

}  // namespace data_text

// A stream's text in large blocks; what the reader has not passed is kept
// at the start of the next one.
class TextBlocks {
public:
    explicit TextBlocks(std::streambuf& source) : source_(source), block_(data_text::blockSize) {}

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
    std::array<char, data_text::maxRunLength> characters{};
    std::size_t length = 0;
    std::string_view text() const { return {characters.data(), length}; }
};

// The cursor of a data file's reading. Small and kept apart from the blocks,
// so that its cursor stays in a register.
class DataText {
public:
    DataText(TextBlocks& blocks, const std::function<void()>* onProgress) : blocks_(&blocks), onProgress_(onProgress) {}
    // The whole text at once: nothing to fill, no progress to tell.
    explicit DataText(std::string_view text)
        : p_(text.data()), end_(text.data() + text.size()), blockStart_(text.data()), ended_(true) {}

    const RunText& run() const { return run_; }
    int fileLine() const { return linesEnded_ + 1; }
    long offset() const { return blockOffset_ + (p_ - blockStart_); }  // of the cursor in the text
    // Whether the text ends here, a Ctrl-Z among what ends it.
    bool atEnd() {
        const int c = peek();
        return c < 0 || c == data_text::ctrlZ;
    }
    bool exhausted() { return peek() < 0; }  // no character is left, not even a Ctrl-Z
    bool atLineEnd() {
        const int c = peek();
        return c < 0 || c == data_text::ctrlZ || c == data_text::carriageReturn || c == data_text::lineFeed;
    }
    void skipLine() {
        while (!atLineEnd()) bump();
        if (atEnd()) return;
        if (bump() == data_text::carriageReturn && peek() == data_text::lineFeed) bump();
    }
    // Past every character up to and including the blank before the next
    // run; false when the text ends first.
    bool skipToRun() {
        // Mostly one blank or tab between two numbers of a line.
        // readNumber notes the progress for both.
        if (end_ - p_ >= 2 && startsRun(p_)) {
            ++p_;
            return true;
        }
        while (!atEnd()) {
            if (peek() > data_text::blank) return true;
            bump();
        }
        return false;
    }
    // The run at the cursor as a number in value, false when it is illegal
    // (the run is then in run()); the cursor is left after it. The plain
    // path reads most runs in place.
    bool readNumber(double& value) {
        fill(data_text::runReach);
        const char* after = parsePlainNumber(p_, end_, value);
        if (after != nullptr && (after == end_ || static_cast<unsigned char>(*after) <= data_text::blank)) {
            p_ = after;
            noteProgress();
            return true;
        }
        run_.length = 0;
        while (!atEnd() && peek() > data_text::blank) {
            const auto c = static_cast<char>(bump());
            if (run_.length < run_.characters.size()) run_.characters[run_.length++] = c;
        }
        const std::optional<double> number = parseDataNumber(run_.text());
        value = number.value_or(0.0);
        return number.has_value();
    }

    // Plain numbers into cells[0..most - 1] while each comes after one blank
    // of the line and has another blank and a run after it, so that the line
    // goes on, or ends the line where a CR or LF comes right after it;
    // the cursor after the last. Most of a large file's values are read here.
    struct PlainRuns {
        int count;
        bool lineEnded;  // the last ended the line
    };
    PlainRuns readPlainRunsInLine(double* cells, int most) {
        constexpr std::ptrdiff_t reach = data_text::runReach + 2;  // a blank, the run, a blank and the next run's start
        PlainRuns runs{0, false};
        if (end_ - p_ < 2 || !startsRun(p_)) return runs;
        while (runs.count < most) {
            if (end_ - p_ < reach) {
                fill(reach);
                if (end_ - p_ < reach) break;
            }
            double value = 0;
            const char* after = parsePlainNumber(p_ + 1, end_, value);
            if (after == nullptr) break;
            if (!startsRun(after)) {
                runs.lineEnded = *after == data_text::lineFeed || *after == data_text::carriageReturn;
                if (!runs.lineEnded) break;
            }
            cells[runs.count++] = value;
            p_ = after;
            noteProgress();
            if (runs.lineEnded) break;
        }
        return runs;
    }

private:
    // One blank of the line, then a run.
    static bool startsRun(const char* p) {
        // A space mostly: one comparison for it.
        return (p[0] == ' ' || data_text::isBlankInLine(p[0])) && static_cast<unsigned char>(p[1]) > data_text::blank;
    }
    int peek() {
        fill(1);
        return p_ == end_ ? -1 : static_cast<unsigned char>(*p_);
    }
    int bump() {
        const int c = static_cast<unsigned char>(*p_++);
        noteProgress();
        if (c == data_text::lineFeed || (c == data_text::carriageReturn && peek() != data_text::lineFeed))
            ++linesEnded_;
        return c;
    }
    void noteProgress() {
        if (onProgress_ == nullptr || offset() < nextProgress_) return;
        nextProgress_ += data_text::progressCharacters;
        if (*onProgress_) (*onProgress_)();
    }
    // At least count characters at the cursor, or all that are left.
    void fill(std::ptrdiff_t count) {
        if (end_ - p_ >= count || ended_) return;
        blockOffset_ = offset();
        const TextBlocks::Window window = blocks_->from(p_, end_, count);
        p_ = blockStart_ = window.first;
        end_ = window.last;
        ended_ = window.ended;
    }

    TextBlocks* blocks_ = nullptr;
    const std::function<void()>* onProgress_ = nullptr;
    const char* p_ = nullptr;
    const char* end_ = nullptr;
    const char* blockStart_ = nullptr;
    bool ended_ = false;
    long blockOffset_ = 0;  // of the block's first character in the text
    long nextProgress_ = data_text::progressCharacters;
    int linesEnded_ = 0;  // CR, LF and CR LF each end one
    RunText run_;
};

}  // namespace morvale
