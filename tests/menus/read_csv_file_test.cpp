#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "support/earlier_data.h"
#include "support/example_network.h"
#include "support/fixture_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// The read options with the Y in column y: item 4, the column, then Down to
// item 1 and Accept.
std::vector<Key> yInColumn(char y) {
    return {keys::up, keys::enter, keys::ch(y), keys::enter, keys::down, keys::enter};
}

// Reads name of dir through the dialogs with those options and a training set of 20.
void readThroughTheDialogs(Harness& h, const std::string& name, const std::vector<Key>& options) {
    h.type(name).press(keys::enter);  // one match: no list
    for (const Key& key : options) h.press(key);
    h.type("20").press(keys::enter);
    ASSERT_TRUE(h.run(runReadDataFile));
}

// Runs Read Data File on data.csv, of text, with the keys after its name.
void readCsvText(Harness& h, const std::string& text, const std::vector<Key>& keys) {
    ScratchDir dir;
    dir.write("data.csv", text);
    CurrentDirectory here(dir.path());
    h.type("data.csv").press(keys::enter);
    for (const Key& key : keys) h.press(key);
    ASSERT_TRUE(h.run(runReadDataFile));
}

// trees.csv holds the values of trees.dat under names, the Y last.
TEST(ReadCsvFile, ReadsTheValuesOfTheSameDataInTheProgramsFormat) {
    ScratchDir dir;
    dir.write("trees.csv", readFile(examplePath("trees.csv")));
    dir.write("trees.dat", readFile(examplePath("trees.dat")));
    CurrentDirectory here(dir.path());
    Harness csv;
    readThroughTheDialogs(csv, "trees.csv", yInColumn('3'));
    Harness dat;
    readThroughTheDialogs(dat, "trees.dat", {keys::enter});
    std::string tabs = readFile(examplePath("trees.csv"));
    std::replace(tabs.begin(), tabs.end(), ',', '\t');
    dir.write("trees.tsv", tabs);
    Harness tsv;
    readThroughTheDialogs(tsv, "trees.tsv", yInColumn('3'));

    const ScreenShot& counts = csv.waitShowing("observations read.");
    EXPECT_EQ(counts.text(20, 14, 22), "31 observations read. ");
    EXPECT_EQ(counts.text(20, 15, 20), "2 X variables read. ");
    const DataSet& read = csv.ws->data;
    ASSERT_TRUE(csv.ws->dataLoaded);
    EXPECT_EQ(read.fileName, dir.slash() + "trees.csv");
    EXPECT_EQ(read.names, (ColumnNames{"Volume", {"Girth", "Height"}}));
    EXPECT_EQ(read.observationCount, 31);
    EXPECT_EQ(read.variableCount, 2);
    EXPECT_EQ(read.trainingCount, 20);
    EXPECT_EQ(read.x, dat.ws->data.x);
    EXPECT_EQ(read.y, dat.ws->data.y);
    EXPECT_EQ(read.saved.x, read.x);
    EXPECT_TRUE(dat.ws->data.names.empty());
    EXPECT_EQ(tsv.ws->data.x, read.x);
    EXPECT_EQ(tsv.ws->data.names, read.names);
}

// The names belong to the data set accepted last.
TEST(ReadCsvFile, NamesGoWithTheDataSetAccepted) {
    ScratchDir dir;
    dir.write("trees.csv", readFile(examplePath("trees.csv")));
    dir.write("trees.dat", readFile(examplePath("trees.dat")));
    dir.write("holes.csv", "Girth,Height,Volume\r\n8.3,70,10.3\r\n8.6,,10.3\r\n");
    CurrentDirectory here(dir.path());
    const ColumnNames trees{"Volume", {"Girth", "Height"}};

    Harness h;
    readThroughTheDialogs(h, "trees.csv", yInColumn('3'));
    h.type("holes.csv").press(keys::enter).press(keys::enter).press(keys::enter);  // the box, then a key
    ASSERT_TRUE(h.run(runReadDataFile));
    EXPECT_EQ(h.ws->data.names, trees);
    EXPECT_EQ(h.ws->data.x[1][1], 8.3);
    h.type("trees.csv").press(keys::enter);
    for (const Key& key : {keys::enter, keys::ch('9'), keys::esc}) h.press(key);  // Girth as the Y, given up
    ASSERT_TRUE(h.run(runReadDataFile));
    EXPECT_EQ(h.ws->data.names, trees);
    readThroughTheDialogs(h, "trees.dat", {keys::enter});
    EXPECT_TRUE(h.ws->data.names.empty());
}

// A bad cell stops the read in the box of an illegal number, with the file's
// line and the column's name; the earlier data set stays.
TEST(ReadCsvFile, ABadCellIsShownByLineAndName) {
    const struct {
        const char* what;
        std::string text;
        std::string firstLine;
        std::string row;
        std::string column;
    } cases[] = {
        {"text in a number", "y,Solar.R,Wind\n1,2,3\n4,NA,6\n", "Illegal characters were found in a number", "Row: 3 ",
         "Col: Solar.R "},
        {"an empty cell", "y,Solar.R,Wind\n\n1,2,3\n4,5,\n", "An empty cell was found where a number belongs.",
         "Row: 4 ", "Col: Wind "},
        {"a long name", "y," + std::string(60, 'n') + "\n1,x\n", "Illegal characters", "Row: 2 ", "Col: 2 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        loadEarlierData(*h.ws);
        readCsvText(h, c.text, {keys::enter, keys::enter});  // the options, then the box
        EXPECT_EQ(h.keysLeft(), 0u);
        const ScreenShot& box = h.waits().back();
        EXPECT_EQ(box.text(11, 14, static_cast<int>(c.firstLine.size())), c.firstLine);
        EXPECT_EQ(box.text(11, 16, static_cast<int>(c.row.size())), c.row);
        EXPECT_EQ(box.text(11, 17, static_cast<int>(c.column.size())), c.column);
        EXPECT_EQ(box.attr(11, 17), 0x4F);
        EXPECT_EQ(h.ws->data.variableCount, 5);
        EXPECT_EQ(h.ws->data.x[1][1], 42);
        EXPECT_TRUE(h.ws->data.names.empty());
    }
}

// The statuses of the program's format, in its boxes, for what a CSV file
// cannot give as the options ask.
TEST(ReadCsvFile, LimitsAndMismatchesGetTheBoxesOfTheProgramsFormat) {
    std::string wide = "y";
    std::string record = "1";
    for (int c = 1; c <= 30; ++c) {
        wide += ",x" + std::to_string(c);
        record += "," + std::to_string(c);
    }
    std::string wideFile = wide + "\n";
    for (int r = 0; r < 10; ++r) wideFile += record + "\n";
    std::string longFile = "y,x\n";
    for (int r = 1; r <= 160; ++r) longFile += std::to_string(r) + ",1\n";
    const struct {
        const char* what;
        std::string text;
        std::vector<Key> options;
        const char* seen;
        int observations;
        int variables;
    } cases[] = {
        {"30 X", wideFile, {keys::enter}, "the maximum allowed (24).", 10, 24},
        {"160 rows", longFile, {keys::enter}, "the maximum allowed (150).", 150, 1},
        {"rows beyond the file",
         longFile,
         {keys::down, keys::enter, keys::ch('1'), keys::ch('5'), keys::ch('0'), keys::enter, keys::ch('1'),
          keys::ch('7'), keys::ch('0'), keys::enter, keys::up, keys::enter},
         "Only 11 Observations were found",
         11,
         1},
        {"columns beyond the file",
         wideFile,
         {keys::down, keys::down, keys::enter, keys::ch('3'), keys::ch('0'), keys::enter, keys::ch('3'), keys::ch('3'),
          keys::enter, keys::up, keys::up, keys::enter},
         "Only 2 X variables were found",
         10,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        std::vector<Key> typed = c.options;
        typed.insert(typed.end(), {keys::enter, keys::ch('7'), keys::enter});  // go on, then the training set
        readCsvText(h, c.text, typed);
        h.waitShowing(c.seen);
        EXPECT_TRUE(h.ws->dataLoaded);
        EXPECT_EQ(h.ws->data.observationCount, c.observations);
        EXPECT_EQ(h.ws->data.variableCount, c.variables);
        EXPECT_EQ(static_cast<int>(h.ws->data.names.x.size()), c.variables);
    }
}

}  // namespace
}  // namespace morvale::test
