/*
 * Checks the parsing of single numbers and the reading of whole observation tables from a stream.
 * Most tests go through readText, which applies the default limits to a table filled with a marker
 * value, or through readUnlimited, which starts from empty tables that must grow. Both return the
 * result together with the data, so a test can compare status, counts and cells of one read. Table
 * rows and columns are used from 1, with the Y values kept apart from the X values.
 */
#include "dataset/reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace morvale::test {
namespace {

using S = ReadStatus;

constexpr double readBefore = -777.0;  // what the table held before the read

// The order of the members matters: readUnlimited initialises them by position, the result first
// and then an empty DataSet.
struct Read {
    DataReadResult result;
    DataSet data;
};

// The default limits are 150 observations and 24 variables, as the status cases below show. Text
// goes through a string stream, so NUL and Ctrl-Z reach the reader unchanged.
Read readText(const std::string& text, const DataSelection& selection = {}) {
    Read read;
    // With every cell at -777 beforehand, a test that expects 0 in an unread cell proves that the
    // read cleared it. A table that began with zeros would pass even if nothing were cleared.
    read.data.x.fill(readBefore);
    read.data.y.fill(readBefore);
    std::istringstream in(text);
    read.result = readObservations(in, selection, ReadLimits{}, read.data);
    return read;
}

// No line end is added, so the same helper can repeat whole lines or values within a line:
// lines(25, "1 ") is the start of one long line.
std::string lines(int count, const std::string& line) {
    std::string text;
    for (int i = 0; i < count; ++i) text += line;
    return text;
}

// Both ends are included and count from 1. The columns keep their defaults, which take the first
// value as Y and all others as X.
DataSelection rows(std::int16_t first, std::int16_t last) {
    DataSelection s;
    s.firstRow = first;
    s.lastRow = last;
    return s;
}

// The rows keep their defaults. The Y column may lie before, inside or after the range; inside, it
// does not use up one of the X places.
DataSelection columns(std::int16_t first, std::int16_t last, std::int16_t y) {
    DataSelection s;
    s.firstColumn = first;
    s.lastColumn = last;
    s.yColumn = y;
    return s;
}

// Y is fixed at column 1, so a range that starts at column 2 or later never contains it.
DataSelection rowsAndColumns(std::int16_t firstRow, std::int16_t lastRow, std::int16_t firstColumn,
                             std::int16_t lastColumn) {
    DataSelection s = columns(firstColumn, lastColumn, 1);
    s.firstRow = firstRow;
    s.lastRow = lastRow;
    return s;
}

// The exponent may have leading zeros, so 1e0000038 is 1e38, and a lone point counts as 0. The
// smallest exponent taken is -63.
TEST(DataNumber, LegalRuns) {
    const std::pair<const char*, double> cases[] = {
        {"1e5", 1e5},
        {"-.5", -0.5},
        {"5.", 5.0},
        {"+3.", 3.0},
        {".", 0.0},
        {"1.5", 1.5},
        {"007", 7.0},
        {"2E+3", 2000.0},
        {"1e-63", 1e-63},
        {"-4e0", -4.0},
        {"1.7e38", 1.7e38},
        {"1e0000038", 1e38},
        {"123456789012", 123456789012.0},
    };
    for (const auto& [run, value] : cases) {
        const auto parsed = parseDataNumber(run);
        ASSERT_TRUE(parsed) << run;
        EXPECT_DOUBLE_EQ(*parsed, value) << run;
    }
}

// The whole run must form a number: 1..2 and 1e5.5 are refused, not cut at the second point. A
// sign needs more than a point after it, so "-." fails although "." is legal.
TEST(DataNumber, IllegalRuns) {
    // 1e63 has a legal exponent but lies beyond the Real6 range.
    for (const char* run : {"1e",   "-",     "+",  "1..2", "1e64", "1e+64", "1e-64", "1e63",  "1.8e38",
                            "e5",   ".e5",   "-.", "1,5",  "abc",  "--1",   "+-1",   "1e5.5", "1e99999999999999",
                            "0x10", "1e5e5", "1-"}) {
        EXPECT_FALSE(parseDataNumber(run)) << run;
    }
}

TEST(Reader, EmptyFiles) {
    for (const char* text : {"", "\r\n", "\r\n\r\n\r\n", "\n\n",
                             "\x1a"
                             "1 2 3\r\n",
                             "\r\n\x1a"
                             "1 2\r\n"}) {
        // Ctrl-Z ends the text, so numbers after it do not make a file non-empty. PrintToString
        // keeps control characters readable in a failure message.
        EXPECT_EQ(readText(text).result.status, S::emptyFile) << testing::PrintToString(text);
    }
}

TEST(Reader, AllColumnsWithYFirst) {
    const Read r = readText("1.5 2 3\r\n");
    EXPECT_EQ(r.result.status, S::ok);
    EXPECT_EQ(r.result.rowsRead, 1);
    // The count leaves out Y: three values on the line are one Y and two variables.
    EXPECT_EQ(r.result.variablesRead, 2);
    EXPECT_EQ(r.data.y[1], 1.5);
    EXPECT_EQ(r.data.x[1][1], 2.0);
    EXPECT_EQ(r.data.x[1][2], 3.0);
    EXPECT_EQ(r.data.x[1][3], 0.0);
    EXPECT_EQ(r.data.y[2], 0.0);
}

TEST(Reader, LineEnds) {
    // Every form of line end, a final line without one, and Ctrl-Z in the middle.
    for (const char* text : {"1 2\r3 4\r", "1 2\n3 4\n", "1 2\r\n3 4\r\n", "1 2\r\n3 4",
                             "1 2\n3 4\x1a"
                             "5 6\n",
                             "1 2\r\n3 4\r\n\x1a\r\n"}) {
        // The text with Ctrl-Z on a line of its own must still give two rows: the end mark does
        // not start a third observation.
        const Read r = readText(text);
        EXPECT_EQ(r.result.status, S::ok) << testing::PrintToString(text);
        EXPECT_EQ(r.result.rowsRead, 2) << testing::PrintToString(text);
        EXPECT_EQ(r.data.y[2], 3.0) << testing::PrintToString(text);
        EXPECT_EQ(r.data.x[2][1], 4.0) << testing::PrintToString(text);
    }
}

TEST(Reader, ControlCharactersAndNulSeparateNumbers) {
    // The length 10 is given because a string built from the pointer alone would stop at the NUL.
    // The literal is split after \0 so that the 3 does not become part of the octal escape. Read
    // as separators, the control characters leave 1, 2, 3 and 4: a Y and three variables.
    const Read r =
        readText(std::string("1\t2\0"
                             "3\x01 4\r\n",
                             10));
    EXPECT_EQ(r.result.status, S::ok);
    EXPECT_EQ(r.result.variablesRead, 3);
    EXPECT_EQ(r.data.x[1][3], 4.0);
}

// The error line and column are compared only for statuses that use them. In other cases a 0 there
// merely fills the place and says nothing about the reader.
struct StatusCase {
    const char* name;
    std::string text;
    DataSelection selection;
    ReadStatus status;
    int errorLine;
    int errorColumn;
    int rowsRead;
    int variablesRead;
};

class ReaderStatus : public testing::TestWithParam<StatusCase> {};

TEST_P(ReaderStatus, Result) {
    const StatusCase& c = GetParam();
    const DataReadResult r = readText(c.text, c.selection).result;
    EXPECT_EQ(r.status, c.status);
    // For too few observations the line is the number of observations found, not a line of the
    // file: 12 lines read from row 5 on give 12 - 4 = 8.
    if (c.status == S::illegalNumber || c.status == S::tooFewObservations) {
        EXPECT_EQ(r.errorLine, c.errorLine);
    }
    // For too few variables the column is compared but the line is not. The column is the number
    // of X values found: with columns 1 to 3 and Y in 2, the line "10 20 30" gives 10 and 30, so
    // 2.
    if (c.status == S::illegalNumber || c.status == S::tooFewVariables) {
        EXPECT_EQ(r.errorColumn, c.errorColumn);
    }
    EXPECT_EQ(r.rowsRead, c.rowsRead);
    // The last line read decides this count, even when an earlier line set the status. Thirty
    // values followed by "1 2" report too many variables but leave a count of 1. The count stops
    // at 24.
    EXPECT_EQ(r.variablesRead, c.variablesRead);
}

const std::string line25 = lines(25, "1 ") + "1\r\n";  // Y and 25 X values
// One Y and 29 X values, five more than the default limit takes.
const std::string line30 = lines(29, "7 ") + "7\r\n";

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, ReaderStatus,
    testing::Values(
        StatusCase{"CommaEndsNoRun", "1.5,2 3\r\n", {}, S::illegalNumber, 1, 1, 1, 0},
        StatusCase{"IllegalLaterInLine", "1 2 3\r\n4 5 1..2\r\n", {}, S::illegalNumber, 2, 3, 2, 1},
        StatusCase{"LeadingEmptyLinesNotCounted", "\r\n\n\r\n1 2\r\n3 x\r\n", {}, S::illegalNumber, 2, 2, 2, 0},
        StatusCase{"LaterEmptyLinesCount", "1 2\r\n\r\n3 x\r\n", {}, S::illegalNumber, 3, 2, 3, 0},
        StatusCase{"BinaryBytes", "\x89PNG\r\n\x1a\n", {}, S::illegalNumber, 1, 1, 1, 0},
        StatusCase{"RunCutAt64", lines(63, "0") + "1xxxxxxx 2\r\n", {}, S::ok, 0, 0, 1, 1},
        StatusCase{"BadCharacterWithinFirst64", lines(62, "0") + "x1 2\r\n", {}, S::illegalNumber, 1, 1, 1, 0},
        StatusCase{"TrailingEmptyLineIsShortObservation", "1 2\r\n3 4\r\n\r\n", {}, S::tooFewVariables, 0, 0, 3, 0},
        StatusCase{"TrailingBlankLineAtEndIsShort", "1 2\r\n   ", {}, S::tooFewVariables, 0, 0, 2, 0},
        StatusCase{"BlanksBeforeEndOfFile", "1 2 3 ", {}, S::ok, 0, 0, 1, 2},
        StatusCase{"ExplicitRangeWiderByY", "10 20 30 40\r\n", columns(1, 3, 2), S::ok, 0, 0, 1, 3},
        StatusCase{"ExplicitRangeShort", "10 20 30\r\n", columns(1, 3, 2), S::tooFewVariables, 0, 2, 1, 2},
        StatusCase{"ShortThenLongLine", "1 2\r\n" + line30, columns(2, 3, 1), S::tooFewVariables, 0, 1, 2, 2},
        StatusCase{"AllColumnsTakeAnyCount", "1 2 3 4\r\n1 2 3\r\n1 2 3 4\r\n", {}, S::ok, 0, 0, 3, 3},
        StatusCase{"MixedCountsLastShort", "1 2 3 4\r\n1 2\r\n\r\n1 2 3 4\r\n", {}, S::tooFewVariables, 0, 0, 4, 3},
        StatusCase{"RowsBeyondTheFile", lines(12, "1 2\r\n"), rows(5, 20), S::tooFewObservations, 8, 0, 8, 1},
        StatusCase{"IllegalBeforeFirstRow", "1 2\r\n1 ?\r\n" + lines(10, "1 2\r\n"), rows(5, 11), S::illegalNumber, 2, 2,
                   0, 0},
        StatusCase{"ShortBeforeFirstRowCounts", "1 2\r\n" + lines(10, "1 2 3\r\n"), rowsAndColumns(2, 8, 2, 3),
                   S::tooFewVariables, 0, 1, 7, 2},
        StatusCase{"LinesAfterLastRowNeverRead", lines(8, "1 2\r\n") + "x\r\n", rows(2, 8), S::ok, 0, 0, 7, 1},
        StatusCase{"Exactly150", lines(150, "1 2\r\n"), {}, S::ok, 0, 0, 150, 1},
        StatusCase{"151Lines", lines(151, "1 2\r\n"), {}, S::tooManyObservations, 0, 0, 150, 1},
        StatusCase{"151LinesWithFullRange", lines(151, "1 2\r\n"), rows(1, 150), S::tooManyObservations, 0, 0, 150, 1},
        StatusCase{"24Values", lines(24, "1 ") + "1\r\n", {}, S::ok, 0, 0, 1, 24},
        StatusCase{"25Values", line25, {}, S::tooManyVariables, 0, 0, 1, 24},
        StatusCase{"30ValuesThenShort", line30 + "1 2 \r\n", {}, S::tooManyVariables, 0, 0, 2, 1},
        StatusCase{"ShortThenTooMany", "1\r\n" + line30, {}, S::tooManyVariables, 0, 0, 2, 24},
        StatusCase{"TooFewObservationsWins", line30 + "1\r\n", rows(1, 9), S::tooFewObservations, 2, 0, 2, 0},
        StatusCase{"FullExplicitRangeGoesOn", line25, columns(2, 25, 1), S::tooManyVariables, 0, 0, 1, 24},
        StatusCase{"ExplicitRangeSkipsTheRest", line30, columns(2, 4, 1), S::ok, 0, 0, 1, 3}),
    [](const testing::TestParamInfo<StatusCase>& info) { return std::string(info.param.name); });
// clang-format on

TEST(Reader, ThirtyValuesKeepTheFirst24AndSkipTheRest) {
    // The values are their own positions, from 0 to 29, so Y is 0 and the X value in column v is
    // v.
    std::string line;
    for (int i = 0; i <= 29; ++i) line += std::to_string(i) + " ";
    // The last blank must go: a blank before the line end would join the next line to this one,
    // and 100 would no longer be the Y of a second observation.
    line.back() = '\r';
    const Read r = readText(line + "\n100 101\r\n");
    EXPECT_EQ(r.result.status, S::tooManyVariables);
    EXPECT_EQ(r.data.y[1], 0.0);
    EXPECT_EQ(r.data.x[1][24], 24.0);
    // Values 25 to 29 are passed over up to the line end, not carried into the next row, and
    // reading goes on after the limit was exceeded.
    EXPECT_EQ(r.data.y[2], 100.0);
    EXPECT_EQ(r.data.x[2][1], 101.0);
}

TEST(Reader, ColumnRule) {
    const std::string text = "10 20 30 40 50\r\n";
    {
        // The range 1 to 3 asks for three X values. Column 2 is Y, so they come from columns 1, 3
        // and 4: 10, 30 and 40.
        const Read r = readText(text, columns(1, 3, 2));  // Y inside: one position wider
        EXPECT_EQ(r.data.y[1], 20.0);
        EXPECT_EQ(r.data.x[1][1], 10.0);
        EXPECT_EQ(r.data.x[1][2], 30.0);
        EXPECT_EQ(r.data.x[1][3], 40.0);
        EXPECT_EQ(r.data.x[1][4], 0.0);
    }
    {
        const Read r = readText(text, columns(3, 4, 1));  // Y before the range
        EXPECT_EQ(r.data.y[1], 10.0);
        EXPECT_EQ(r.data.x[1][1], 30.0);
        EXPECT_EQ(r.data.x[1][2], 40.0);
        EXPECT_EQ(r.data.x[1][3], 0.0);
    }
    {
        // Columns 3 and 4 are passed over on the way to column 5 and must not be stored, hence the
        // 0 after the second X value.
        const Read r = readText(text, columns(1, 2, 5));  // Y after the range is read on to
        EXPECT_EQ(r.result.status, S::ok);
        EXPECT_EQ(r.data.y[1], 50.0);
        EXPECT_EQ(r.data.x[1][2], 20.0);
        EXPECT_EQ(r.data.x[1][3], 0.0);
    }
    {
        // With Y taken out of column 3 the later values move up one place: X is 10, 20, 40, 50, so
        // the third is 40.
        DataSelection all;
        all.yColumn = 3;
        const Read r = readText(text, all);  // all columns: every value but Y
        EXPECT_EQ(r.result.variablesRead, 4);
        EXPECT_EQ(r.data.y[1], 30.0);
        EXPECT_EQ(r.data.x[1][3], 40.0);
    }
}

// Values of the file read before never show through: a short line, with all
// columns, leaves the rest of its row 0, and so does every row not read.
TEST(Reader, ANewReadStartsFromAnEmptyTable) {
    const Read r = readText("1 2 3 4\r\n5 6\r\n");
    EXPECT_EQ(r.result.status, S::ok);
    EXPECT_EQ(r.data.x[1][3], 4.0);
    EXPECT_EQ(r.data.y[2], 5.0);
    EXPECT_EQ(r.data.x[2][1], 6.0);
    // The second line has one X value, so the cells from 2 on must be 0. They held the marker
    // before the read, and the row above has values in columns 2 and 3.
    for (int v = 2; v <= maxVariables; ++v) EXPECT_EQ(r.data.x[2][static_cast<std::size_t>(v)], 0.0) << v;
    for (int row = 3; row <= maxObservations; ++row) {
        const auto at = static_cast<std::size_t>(row);
        EXPECT_EQ(r.data.y[at], 0.0) << row;
        EXPECT_EQ(r.data.x[at][1], 0.0) << row;
    }
}

// A line that ends before its Y column is reported by its number (the first
// such observation) and leaves that Y 0; lines that are not observations do not count.
TEST(Reader, LineEndingBeforeItsYColumnIsReported) {
    DataSelection yThird;
    yThird.yColumn = 3;
    DataSelection yTwelfth;
    yTwelfth.yColumn = 12;
    DataSelection rowsFromThree = rows(3, 4);
    rowsFromThree.yColumn = 3;
    const std::string eleven = lines(8, "1 2 3 4 5 6 7 8 9 10 11\r\n");
    // missingLine counts lines of the file and missingObservation rows of the table; the two
    // differ once the row range starts later than 1. A missingLine of 0 means that every
    // observation had its Y.
    const struct {
        const char* name;
        std::string text;
        DataSelection selection;
        int missingLine;
        std::size_t missingObservation;
    } cases[] = {
        {"all columns", "1 2\r\n", yThird, 1, 1},
        {"Y after the X range", "1 2\r\n", columns(1, 2, 4), 1, 1},
        {"12 on an 11-column file", eleven, yTwelfth, 1, 1},
        {"the first of several", "1 2 3\r\n4 5\r\n6 7 8\r\n9\r\n", yThird, 2, 2},
        {"lines before the row range", "1\r\n2\r\n3 4 5\r\n6 7\r\n", rowsFromThree, 4, 2},
        {"every Y there", "1 2 3\r\n4 5 6\r\n", yThird, 0, 0},
    };
    for (const auto& c : cases) {
        const Read r = readText(c.text, c.selection);
        // A missing Y does not change the status, so a caller has to look at yMissingLine to learn
        // of it.
        EXPECT_EQ(r.result.status, S::ok) << c.name;
        EXPECT_EQ(r.result.yMissingLine, c.missingLine) << c.name;
        if (c.missingLine == 0) continue;
        EXPECT_EQ(r.result.yMissingColumn, c.selection.yColumn) << c.name;
        EXPECT_EQ(r.data.y[c.missingObservation], 0.0) << c.name;
    }
}

TEST(Reader, BlankBeforeLineEndContinuesTheLine) {
    {
        // The blank after 2 joins the lines, so the first observation is 1 with X values 2, 3, 4,
        // and "5 6" becomes the second.
        const Read r = readText("1 2 \r\n3 4\r\n5 6\r\n");
        EXPECT_EQ(r.result.rowsRead, 2);
        EXPECT_EQ(r.data.x[1][3], 4.0);
        EXPECT_EQ(r.data.y[2], 5.0);
    }
    {
        // With an explicit range the next line is taken only as far as needed;
        // its rest is skipped and the line after it is the next observation.
        const Read r = readText("1 2 \r\n3 4 5\r\n6 7 8\r\n", columns(2, 3, 1));
        // Y is 1 and the first X value 2; the 3 from the next line completes the range. The 4 and
        // 5 are dropped, so the second observation starts with 6.
        EXPECT_EQ(r.result.status, S::ok);
        EXPECT_EQ(r.result.rowsRead, 2);
        EXPECT_EQ(r.data.x[1][2], 3.0);
        EXPECT_EQ(r.data.y[2], 6.0);
    }
    {
        // A line of blanks only is continued by the next one.
        const Read r = readText("1 2\r\n  \t\r\n3 4\r\n");
        // The tab counts as a blank too. Had the blank line stood as an observation of its own,
        // there would be three rows and the second would have no values.
        EXPECT_EQ(r.result.rowsRead, 2);
        EXPECT_EQ(r.data.y[2], 3.0);
    }
}

TEST(Reader, RowRangeStoresFromItsFirstLine) {
    std::string text;
    // Line i holds i and 100 + i, so each stored value tells which line it came from.
    for (int i = 1; i <= 12; ++i) text += std::to_string(i) + " " + std::to_string(100 + i) + "\r\n";
    const Read r = readText(text, rows(3, 9));
    EXPECT_EQ(r.result.status, S::ok);
    EXPECT_EQ(r.result.rowsRead, 7);
    EXPECT_EQ(r.data.y[1], 3.0);
    EXPECT_EQ(r.data.x[7][1], 109.0);
    EXPECT_EQ(r.data.y[8], 0.0);
}

TEST(Reader, LargeFilesStayInsideTheTables) {
    // Several megabytes: long lines of many values, an endless run, a huge line count.
    const Read many = readText(lines(200000, "1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26\n"));
    EXPECT_EQ(many.result.status, S::tooManyObservations);
    EXPECT_EQ(many.result.rowsRead, 150);
    EXPECT_EQ(many.data.x[150][24], 25.0);

    // Only the first 64 characters of a run count, as RunCutAt64 shows, but the rest must still be
    // passed over as part of it. The zeros are therefore a single Y, and 3 is the first X value.
    const Read longRun = readText(std::string(5'000'000, '0') + " 3\n");
    EXPECT_EQ(longRun.result.status, S::ok);
    EXPECT_EQ(longRun.data.x[1][1], 3.0);

    // However many blanks stand between them, 2 and 3 are neighbours: three values, two variables.
    const Read blanks = readText("1 2" + std::string(3'000'000, ' ') + "3\n");
    EXPECT_EQ(blanks.result.variablesRead, 2);
}

// The command line's read: no limits, tables that start empty.
Read readUnlimited(const std::string& text, const DataSelection& selection = {}) {
    // The limits alone would not test growth: the tables must also begin with no rows and no
    // columns.
    Read read{{}, DataSet(0, 0)};
    std::istringstream in(text);
    read.result = readObservations(in, selection, noReadLimits, read.data);
    return read;
}

std::string numberedLines(int count, int values) {
    std::string text;
    for (int r = 1; r <= count; ++r) {
        // The value at place v, counted from 0, on line r is 1000 r + v. With Y first, v is also
        // the X column. No blank is written before the line end, since that would join the lines.
        for (int v = 0; v < values; ++v) text += std::to_string(1000 * r + v) + (v + 1 < values ? " " : "\r\n");
    }
    return text;
}

TEST(Reader, WithoutLimitsTheTablesGrowToTheData) {
    const Read all = readUnlimited(numberedLines(400, 31));
    EXPECT_EQ(all.result.status, S::ok);
    EXPECT_EQ(all.result.rowsRead, 400);
    EXPECT_EQ(all.result.variablesRead, 30);
    EXPECT_EQ(all.data.x.rowCount(), 400);
    EXPECT_EQ(all.data.x.columnCount(), 30);
    EXPECT_EQ(all.data.y[400], 400000.0);
    EXPECT_EQ(all.data.x[400][30], 400030.0);
    EXPECT_EQ(all.data.x[1][1], 1001.0);

    const Read selected = readUnlimited(numberedLines(400, 31), rowsAndColumns(51, 350, 2, 28));
    EXPECT_EQ(selected.result.status, S::ok);
    EXPECT_EQ(selected.result.rowsRead, 300);
    EXPECT_EQ(selected.result.variablesRead, 27);
    EXPECT_EQ(selected.data.x[300][27], 350027.0);

    // A wider line later on widens the table and keeps what was read.
    const Read widened = readUnlimited("1 2 3\r\n4 5 6 7 8\r\n");
    EXPECT_EQ(widened.result.variablesRead, 4);
    EXPECT_EQ(widened.data.x.columnCount(), 4);
    EXPECT_EQ(widened.data.x[1][2], 3.0);
    // The first line ended after two X values; the columns added for the second line must read as
    // 0 in the row already stored.
    EXPECT_EQ(widened.data.x[1][4], 0.0);
    EXPECT_EQ(widened.data.x[2][4], 8.0);
    EXPECT_EQ(widened.data.y[2], 4.0);

    // Lines outside the row range count their values too, and the last
    // line's count is the data set's: the table is as wide.
    const Read skipped = readUnlimited("1 2\r\n1 2 3 4 5 6 7\r\n", rows(5, 11));
    // The file ends before row 5, so no observation is stored, yet the second line still gives 7 -
    // 1 = 6 variables.
    EXPECT_EQ(skipped.result.status, S::tooFewObservations);
    EXPECT_EQ(skipped.result.variablesRead, 6);
    EXPECT_EQ(skipped.data.x.columnCount(), 6);
}

// Each new column must not copy the table (which took minutes): ten short
// lines followed by one of 200,000 values, and 2,000 short lines followed by
// one of 2,000 values, finish at once.
TEST(Reader, WideLinesReadInLinearTime) {
    constexpr int wide = 200'000;
    // The extra value is the Y, which leaves exactly `wide` X values. The wide line is observation
    // 11, after the ten short ones, and its last value is 1000 + wide.
    const Read line = readUnlimited(lines(10, "5\r\n") + numberedLines(1, wide + 1));
    EXPECT_EQ(line.result.status, S::ok);
    EXPECT_EQ(line.result.variablesRead, wide);
    EXPECT_EQ(line.data.x[11][wide], 1000.0 + wide);

    constexpr int shortLines = 2'000;
    // Here many rows exist when the table has to widen, whereas the read above has few rows and a
    // very wide line. A copy of the table for each new column would cost rows times columns each
    // time.
    const Read widened = readUnlimited(lines(shortLines, "5\r\n") + numberedLines(1, shortLines + 1));
    EXPECT_EQ(widened.result.rowsRead, shortLines + 1);
    EXPECT_EQ(widened.data.x.columnCount(), shortLines);
    EXPECT_EQ(widened.data.x[shortLines][1], 0.0);
    EXPECT_EQ(widened.data.x[shortLines + 1][shortLines], 1000.0 + shortLines);
}

// A source that hands out a few characters a read, as a pipe may.
struct TrickleBuffer : std::streambuf {
    TrickleBuffer(std::string text, std::size_t piece) : text_(std::move(text)), piece_(piece) {}
    // No get area is ever set, so the stream comes here for a single character. This call only
    // looks at it; uflow also moves on, and a mix-up would repeat or lose characters.
    int_type underflow() override {
        return position_ < text_.size() ? traits_type::to_int_type(text_[position_]) : traits_type::eof();
    }
    int_type uflow() override {
        return position_ < text_.size() ? traits_type::to_int_type(text_[position_++]) : traits_type::eof();
    }
    std::streamsize xsgetn(char* to, std::streamsize count) override {
        // The smallest of the request, the piece and the rest of the text is handed out. A short
        // return is therefore not the end of the text; only a return of 0 for a request above 0
        // is, as the pieces used are at least 1.
        const std::size_t n = std::min({static_cast<std::size_t>(count), piece_, text_.size() - position_});
        text_.copy(to, n, position_);
        position_ += n;
        return static_cast<std::streamsize>(n);
    }

private:
    std::string text_;
    std::size_t piece_;
    // Shared by the single-character and block reads, so they can be mixed without losing the
    // place. It never passes the end of the text, which keeps the subtraction in xsgetn from
    // wrapping.
    std::size_t position_ = 0;
};

// Numbers, line ends and runs cut across the blocks the text is read in
// read as from one block, and the progress is told every 1024 characters.
TEST(Reader, BlocksAndShortReadsChangeNothing) {
    std::string text;
    // Each kind of line comes at its own interval: every seventh ends in a blank and joins the
    // next, and others end in a bare line feed. After each thousandth comes a run of 72
    // characters, longer than the 64 that count. Exponents stay at -59 or above, within the legal
    // range.
    for (int r = 1; text.size() < 300'000; ++r) {
        text += std::to_string(r) + " -" + std::to_string(r % 97) + ".125 1e-" + std::to_string(r % 60) +
                (r % 7 == 0   ? " \r\n"
                 : r % 5 == 0 ? "\n"
                              : "\r\n") +
                (r % 1000 == 0 ? "0." + std::string(70, '5') + "\r\n" : "");
    }
    const Read whole = readUnlimited(text);
    // The read from the string stream is the standard for all pieces below, so the test stops here
    // if it failed.
    ASSERT_EQ(whole.result.status, S::ok);
    for (const std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{4096}}) {
        // A new source is needed for each piece size, because the last one has been read to its
        // end.
        TrickleBuffer source(text, piece);
        std::istream in(&source);
        DataSet data(0, 0);
        int progress = 0;
        const DataReadResult r = readObservations(in, DataSelection{}, noReadLimits, data, [&] { ++progress; });
        EXPECT_EQ(r.rowsRead, whole.result.rowsRead) << piece;
        EXPECT_EQ(r.joinedLines.count, whole.result.joinedLines.count) << piece;
        EXPECT_EQ(r.shortLines.firstLine, whole.result.shortLines.firstLine) << piece;
        EXPECT_TRUE(data.x == whole.data.x && data.y == whole.data.y) << piece;
        // The callback must come about once per 1024 characters whatever the piece size; one call
        // fewer is allowed.
        EXPECT_GE(progress, static_cast<int>(text.size() / 1024) - 1) << piece;
    }
    // Equal counts of joined lines would also hold at 0, so this makes sure that the text really
    // contained some.
    EXPECT_GT(whole.result.joinedLines.count, 0);
}

TEST(Reader, ExamplesReadWholeWithTheDefaultOptions) {
    const std::filesystem::path examples = std::filesystem::path(MORVALE_SOURCE_DIR) / "examples";
    const struct {
        const char* name;
        int rows;
        int variables;
    } cases[] = {{"longley.dat", 16, 6}, {"stackls.dat", 21, 3}, {"trees.dat", 31, 2},
                 {"mtcars.dat", 32, 10}, {"swiss.dat", 47, 5},   {"airqual.dat", 111, 5}};
    for (const auto& c : cases) {
        // Binary mode passes line ends and Ctrl-Z to the reader as they are in the file, on
        // platforms that would otherwise translate them.
        std::ifstream file(examples / c.name, std::ios::binary);
        ASSERT_TRUE(file.is_open()) << c.name;
        DataSet data;
        // The default limits apply here, unlike in the tests just above. The largest examples, 111
        // rows and 10 variables, lie within 150 and 24.
        const DataReadResult r = readObservations(file, DataSelection{}, ReadLimits{}, data);
        EXPECT_EQ(r.status, S::ok) << c.name;
        EXPECT_EQ(r.rowsRead, c.rows) << c.name;
        EXPECT_EQ(r.variablesRead, c.variables) << c.name;
    }
}

}  // namespace
}  // namespace morvale::test
