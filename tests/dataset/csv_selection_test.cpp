/*
 * Reads chosen rows and columns of a CSV text through readCsvSelection and checks the status, the
 * counts, the place of a fault and the table filled. Most texts come from numberedCsv, whose cells
 * spell out their record and column, so a wrong choice shows in the values. Outcomes are returned
 * rather than thrown: the result carries a ReadStatus with a line and column, and the fault beside
 * it tells what kind of trouble a cell or the file's form gave. Limits are tried at their last
 * allowed value and one beyond.
 */
#include "dataset/csv_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace morvale {
namespace {

// A header of `columns` names c1.., then `records` records whose cell in
// column c is 100 r + c.
std::string numberedCsv(int columns, int records) {
    std::string text;
    for (int c = 1; c <= columns; ++c) text += (c > 1 ? "," : "") + ("c" + std::to_string(c));
    text += "\r\n";
    for (int r = 1; r <= records; ++r) {
        // Record 3 has 302 in column 2. The sum stays unambiguous while there are fewer than 100
        // columns.
        for (int c = 1; c <= columns; ++c) text += (c > 1 ? "," : "") + std::to_string(100 * r + c);
        text += "\r\n";
    }
    return text;
}

// The X a record's columns give, as the first observation holds them.
std::vector<int> xColumnsOf(const DataSet& data) {
    // The first record holds 100 + c, so taking off 100 gives the column back. This needs a
    // selection that starts at record 1.
    std::vector<int> columns;
    for (int v = 1; v <= data.variableCount; ++v) columns.push_back(static_cast<int>(data.x[1][v]) - 100);
    return columns;
}

TEST(CsvSelection, ReadsTheChosenColumnsWithTheirNames) {
    DataSet data;
    const SelectionRead read = readCsvSelection("Girth,Height,Volume\r\n8.3,70,10.3\r\n8.6,65,10.3\r\n", ',',
                                                DataSelection{.yColumn = 3}, data);
    EXPECT_EQ(read.result.status, ReadStatus::ok);
    EXPECT_EQ(read.fault.kind, CsvFaultKind::none);
    EXPECT_EQ(read.result.rowsRead, 2);
    EXPECT_EQ(read.result.variablesRead, 2);
    EXPECT_EQ(data.names, (ColumnNames{"Volume", {"Girth", "Height"}}));
    EXPECT_EQ(data.y[2], 10.3);
    EXPECT_EQ(data.x[2][1], 8.6);
    EXPECT_EQ(data.x[2][2], 65);
}

// The column rule of the program's format: a range names how many X there
// are and where they start, the Y's column left out.
TEST(CsvSelection, ColumnsFollowTheRuleOfTheProgramsFormat) {
    // The range 1 to 3 asks for three X; with the Y in column 2 they are 1, 3 and 4. Of 26 columns
    // one is the Y and 25 are left, one over the limit; 25 columns leave exactly 24.
    const struct {
        const char* what;
        int columns;
        DataSelection selection;
        std::vector<int> x;
        ReadStatus status;
    } cases[] = {
        {"all but the Y", 4, DataSelection{.yColumn = 2}, {1, 3, 4}, ReadStatus::ok},
        {"the Y before the range",
         5,
         DataSelection{.firstColumn = 3, .lastColumn = 4, .yColumn = 1},
         {3, 4},
         ReadStatus::ok},
        {"the Y inside widens the range",
         5,
         DataSelection{.firstColumn = 1, .lastColumn = 3, .yColumn = 2},
         {1, 3, 4},
         ReadStatus::ok},
        {"the Y after the range",
         5,
         DataSelection{.firstColumn = 1, .lastColumn = 2, .yColumn = 5},
         {1, 2},
         ReadStatus::ok},
        {"a range beyond the columns",
         4,
         DataSelection{.firstColumn = 2, .lastColumn = 6, .yColumn = 1},
         {2, 3, 4},
         ReadStatus::tooFewVariables},
        {"the 24 most of all", 26, DataSelection{.yColumn = 1}, {}, ReadStatus::tooManyVariables},
        {"24 and the Y last", 25, DataSelection{.yColumn = 25}, {}, ReadStatus::ok},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet data;
        const SelectionRead read = readCsvSelection(numberedCsv(c.columns, 3), ',', c.selection, data);
        EXPECT_EQ(read.result.status, c.status);
        // An empty list stands for the cases at the limit, where the count is checked in place of
        // the columns.
        if (c.x.empty()) {
            EXPECT_EQ(read.result.variablesRead, maxVariables);
        } else {
            EXPECT_EQ(xColumnsOf(data), c.x);
        }
        EXPECT_EQ(data.y[3], 300 + c.selection.yColumn);
        if (c.status == ReadStatus::tooFewVariables) {
            // The range 2 to 6 asks for five X, but the file has three beside its Y, and
            // errorColumn holds that 3.
            EXPECT_EQ(read.result.errorColumn, 3);
        }
    }
}

TEST(CsvSelection, RowsCountedWithoutTheHeaderUpToTheTablesMost) {
    // Rows are counted from the first record after the header: 5 to 11 gives 7 rows, the first
    // with 501 in column 1, which is the Y by default. Of 5 to 20 a file of 12 records can give 8.
    const struct {
        const char* what;
        int records;
        DataSelection selection;
        int rowsRead;
        int firstY;
        ReadStatus status;
    } cases[] = {
        {"all", 20, DataSelection{}, 20, 101, ReadStatus::ok},
        {"a range", 20, DataSelection{.firstRow = 5, .lastRow = 11}, 7, 501, ReadStatus::ok},
        {"a range beyond the file", 12, DataSelection{.firstRow = 5, .lastRow = 20}, 8, 501,
         ReadStatus::tooFewObservations},
        {"exactly the most", maxObservations, DataSelection{}, maxObservations, 101, ReadStatus::ok},
        {"one more than the most", maxObservations + 1, DataSelection{}, maxObservations, 101,
         ReadStatus::tooManyObservations},
        {"a range of the most and more", maxObservations + 5,
         DataSelection{.firstRow = 2, .lastRow = maxObservations + 1}, maxObservations, 201,
         ReadStatus::tooManyObservations},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet data;
        const SelectionRead read = readCsvSelection(numberedCsv(3, c.records), ',', c.selection, data);
        EXPECT_EQ(read.result.status, c.status);
        EXPECT_EQ(read.result.rowsRead, c.rowsRead);
        EXPECT_EQ(data.y[1], c.firstY);
        if (c.status == ReadStatus::tooFewObservations) {
            // For a range that runs out, errorLine holds the number of rows found, not a line of
            // the file.
            EXPECT_EQ(read.result.errorLine, c.rowsRead);
        }
    }
}

TEST(CsvSelection, RecordsBeyondTheMostAreNotJudged) {
    DataSet data;
    const SelectionRead read =
        readCsvSelection(numberedCsv(3, maxObservations) + "1,NA,\r\n", ',', DataSelection{}, data);
    EXPECT_EQ(read.result.status, ReadStatus::tooManyObservations);
    EXPECT_EQ(read.fault.kind, CsvFaultKind::none);
}

TEST(CsvSelection, FaultsStopTheReadWithTheirPlace) {
    const struct {
        const char* what;
        std::string text;
        int y;
        CsvFaultKind kind;
        int line;
        int column;
        std::string columnName;
    } cases[] = {
        {"an empty cell", "a,b,c\n1,2,3\n4,,6\n", 1, CsvFaultKind::emptyCell, 3, 2, "b"},
        {"text in a number", "a,b,c\n1,2,3\n\n4,5,NA\n", 1, CsvFaultKind::notANumber, 4, 3, "c"},
        {"too few fields", "a,b,c\n1,2\n", 1, CsvFaultKind::form, 0, 0, ""},
        {"a quote left open", "a,b,c\n1,\"2,3\n", 1, CsvFaultKind::form, 0, 0, ""},
        {"a Y beyond the columns", "a,b\n1,2\n", 3, CsvFaultKind::form, 0, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DataSet data;
        const SelectionRead read = readCsvSelection(c.text, ',', DataSelection{.yColumn = c.y}, data);
        EXPECT_EQ(read.result.status, ReadStatus::illegalNumber);
        EXPECT_EQ(read.fault.kind, c.kind);
        EXPECT_EQ(read.result.errorLine, c.line);
        EXPECT_EQ(read.result.errorColumn, c.column);
        EXPECT_EQ(read.fault.columnName, c.columnName);
        EXPECT_FALSE(read.fault.text.empty());
    }
}

TEST(CsvSelection, EmptyFilesAndHeadersAlone) {
    // No text, empty lines and a lone byte-order mark hold no header and count as an empty file; a
    // header without records is a good read of 0 rows.
    for (const char* text : {"", "\r\n\r\n", "\xEF\xBB\xBF"}) {
        DataSet data;
        EXPECT_EQ(readCsvSelection(text, ',', DataSelection{}, data).result.status, ReadStatus::emptyFile);
    }
    DataSet data;
    const SelectionRead header = readCsvSelection("a,b\r\n", ',', DataSelection{}, data);
    EXPECT_EQ(header.result.status, ReadStatus::ok);
    EXPECT_EQ(header.result.rowsRead, 0);
}

TEST(CsvSelection, TabsAndNamesThatCannotName) {
    DataSet data;
    const SelectionRead tabs = readCsvSelection("y\tx 1\n1\t2\n", '\t', DataSelection{}, data);
    EXPECT_EQ(tabs.result.status, ReadStatus::ok);
    EXPECT_EQ(data.names, (ColumnNames{"y", {"x 1"}}));
    EXPECT_EQ(data.x[1][1], 2);
    // The values are read; the screens keep the numbers.
    const SelectionRead twice = readCsvSelection("y,x,x\n1,2,3\n", ',', DataSelection{}, data);
    EXPECT_EQ(twice.result.status, ReadStatus::ok);
    EXPECT_TRUE(data.names.empty());
    EXPECT_EQ(data.x[1][2], 3);
}

}  // namespace
}  // namespace morvale
