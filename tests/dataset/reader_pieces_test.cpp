// A text read in pieces on several threads gives what one thread gives: the
// values, the status with its line and column, and every note.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "dataset/reader.h"

namespace morvale::test {
namespace {

// Reads each sample text from a stream, then again from memory with several thread counts, and
// expects the results to agree. The samples come from textWith, which can swap one odd line into a
// run of ordinary ones. The streamed read serves as the expected value, so no case states its own,
// and a fault shared by both ways of reading would not show here.
constexpr int baseLines = 60;
// So short that, with as many threads as lines, a piece starts at every line that may start one.
constexpr std::size_t tinyPiece = 8;

// The first line is compared as well as the count, because a piece that numbered lines from its
// own start could still get the count right.
void expectSameNote(const LineNote& one, const LineNote& many, const char* what) {
    EXPECT_EQ(one.count, many.count) << what;
    EXPECT_EQ(one.firstLine, many.firstLine) << what;
}

void expectSameResult(const DataReadResult& one, const DataReadResult& many) {
    EXPECT_EQ(one.status, many.status);
    EXPECT_EQ(one.errorLine, many.errorLine);
    EXPECT_EQ(one.errorColumn, many.errorColumn);
    EXPECT_EQ(one.rowsRead, many.rowsRead);
    EXPECT_EQ(one.variablesRead, many.variablesRead);
    EXPECT_EQ(one.yMissingLine, many.yMissingLine);
    EXPECT_EQ(one.yMissingColumn, many.yMissingColumn);
    EXPECT_EQ(one.numberOutOfRange, many.numberOutOfRange);
    expectSameNote(one.joinedLines, many.joinedLines, "joined");
    expectSameNote(one.shortLines, many.shortLines, "short");
    expectSameNote(one.longLines, many.longLines, "long");
}

// Lines of three to five values, the Y first, with the line at index
// `at` replaced by the case's.
std::string textWith(int at, const std::string& line, const std::string& lineEnd = "\r\n") {
    // An index of -1 matches no line and leaves the text ordinary. The replacement goes in exactly
    // as given, without lineEnd, so a case must bring its own line end and is free to put a blank
    // before it.
    std::string text;
    for (int i = 0; i < baseLines; ++i) {
        if (i == at) {
            text += line;
            continue;
        }
        text += std::to_string(i) + ".5 " + std::to_string(-i) + " 3e1 0." + std::to_string(i % 7) + lineEnd;
    }
    return text;
}

// A case that names only its text is read with the default selection and without limits.
struct Case {
    const char* name;
    std::string text;
    DataSelection selection{};
    ReadLimits limits = noReadLimits;
};

std::vector<Case> cases() {
    // The odd line stands at index 2 or 57. At 57 only two lines follow it, and its correct
    // number, 58, depends on the lines in all earlier pieces being counted.
    constexpr int early = 2;
    constexpr int late = baseLines - 3;
    // The Ctrl-Z before "1 2 3" is a literal of its own because a hex escape would take the
    // following 1 as another digit. With the limit of 3 variables the ordinary lines, a Y and
    // three X values, just fit, while the line of six values exceeds it.
    std::vector<Case> all = {
        {"clean", textWith(-1, "")},
        {"illegal number early", textWith(early, "1 2,5 3\r\n")},
        {"illegal number late", textWith(late, "1 2 3 4x\r\n")},
        {"out of range late", textWith(late, "1 2 1e64\r\n")},
        {"short line late", textWith(late, "1 2\r\n")},
        {"long line early", textWith(early, "1 2 3 4 5 6 7\r\n")},
        {"blank at a line's end joins the next", textWith(late, "1 2 \r\n")},
        {"blanks only line", textWith(late, "   \r\n")},
        {"empty line late", textWith(late, "\r\n")},
        {"ctrl-z late", textWith(late, "1 2 3\x1a 9 9\r\n")},
        {"ctrl-z at a line's start", textWith(late,
                                              "\x1a"
                                              "1 2 3\r\n")},
        {"long run", textWith(late, "1 " + std::string(80, '7') + " 3\r\n")},
        {"line feeds only", textWith(late, "1 2 3 4\n", "\n")},
        {"carriage returns only", textWith(late, "1 2 3 4\r", "\r")},
        {"leading empty lines", "\r\n\n\r\n" + textWith(-1, "")},
        {"no line end at the end", textWith(-1, "") + "5 6 7"},
        {"trailing blanks at the end", textWith(-1, "") + "5 6 7   "},
        {"tab between values", textWith(late, "1\t2\t3\r\n")},
        {"columns with the Y after", textWith(late, "1 2\r\n"),
         DataSelection{.firstColumn = 1, .lastColumn = 2, .yColumn = 4}},
        {"columns with the Y inside", textWith(early, "1 2 3\r\n"),
         DataSelection{.firstColumn = 1, .lastColumn = 3, .yColumn = 2}},
        {"Y missing on a line", textWith(late, "1 2\r\n"),
         DataSelection{.firstColumn = 1, .lastColumn = 1, .yColumn = 3}},
        {"too many variables", textWith(late, "1 2 3 4 5 6\r\n"), {}, {noReadLimits.observations, 3}},
        {"empty text", ""},
        {"empty lines only", "\r\n\n\n"},
    };
    return all;
}

TEST(ReadInPieces, EveryCaseGivesWhatOneThreadGives) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        std::istringstream stream(c.text);
        DataSet streamed(0, 0);
        const DataReadResult one = readObservations(stream, c.selection, c.limits, streamed);
        // One thread is included so that a difference between the stream and the in-memory text
        // shows without any sharing of work between threads.
        for (const int threads : {1, 2, 3, 8, baseLines}) {
            SCOPED_TRACE(threads);
            DataSet pieces(0, 0);
            const DataReadResult many = readObservations(c.text, c.selection, c.limits, pieces, threads, tinyPiece);
            expectSameResult(one, many);
            EXPECT_TRUE(streamed.x == pieces.x);
            EXPECT_TRUE(streamed.y == pieces.y);
        }
    }
}

}  // namespace
}  // namespace morvale::test
