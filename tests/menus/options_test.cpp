/*
 * Tests the options window: the printer switch, the output file and the four numeric limits,
 * including what is refused and what happens when a file cannot be written. Scripts begin with the
 * bar on item 1, pick an item with selectItem and then answer the field, question or box that
 * opens. The results are read from the shots taken at each wait for a key, from the workspace and,
 * for the output file, from a temporary folder on disk. Failures of the disk are produced by
 * replacing the openFile hook of the harness before the run. Since the last key closes the
 * options, shots near the end are counted backwards from the last one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "menus/commands.h"
#include "menus/program.h"
#include "platform/real6.h"
#include "support/harness.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// Interior of the options window starts at screen column 20, row 9.
constexpr int valueColumn = 45;
// Item 1 is on screen row 9, the first row of the interior, and item 6 on row 14.
int rowOf(int item) { return 8 + item; }

// Counts its steps from item 1, so it only works while the bar is still there, as it is when the
// window opens. Item 3 takes two Downs and Enter.
void selectItem(Harness& h, int item) {
    for (int i = 1; i < item; ++i) h.press(keys::down);
    h.press(keys::enter);
}

TEST(SetOptions, ShowsStartValuesRightAligned) {
    Harness h;
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runSetOptions));
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(34, 8, 13), " Set Options ");
    EXPECT_EQ(s.attr(34, 8), 14);
    // Each text fills the 15 columns of its field, so the comparison also catches a value that is
    // out of line or leaves old characters beside it.
    const char* expected[] = {"    - OFF -    ", "    - OFF -    ", "              0",
                              "      0.0000000", "           0.00", "              6"};
    for (int item = 1; item <= 6; ++item) {
        EXPECT_EQ(s.text(valueColumn, rowOf(item), 15), expected[item - 1]) << item;
        EXPECT_EQ(s.attr(valueColumn, rowOf(item)), 0x1F);
    }
    EXPECT_EQ(s.text(21, rowOf(1), 23), " Output to Printer -   ");
    EXPECT_EQ(s.attr(21, rowOf(1)), 0x1F);  // the highlight bar
    EXPECT_EQ(s.text(21, rowOf(6), 23), " Max Number of layers -");
    EXPECT_EQ(s.attr(21, rowOf(6)), 0x02);
}

// Up from item 1 lands on item 6 and Down returns to item 1. Three Enters then switch the printer
// on, off and on again, so it is left on at the end.
TEST(SetOptions, UpAndDownWrapAndEnterTogglesThePrinter) {
    Harness h;
    h.press({keys::up, keys::down, keys::enter, keys::enter, keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runSetOptions));
    EXPECT_EQ(h.wait(1).attr(21, rowOf(6)), 0x1F);
    EXPECT_EQ(h.wait(3).text(valueColumn, rowOf(1), 15), "    - ON -     ");
    EXPECT_EQ(h.wait(4).text(valueColumn, rowOf(1), 15), "    - OFF -    ");
    EXPECT_TRUE(h.ws->report.echoToPrinter);
}

// One typed entry for one numeric item, and whether it has to be taken. The cases sit on the
// bounds and just beyond them.
struct NumericCase {
    int item;
    const char* typed;
    bool accepted;
};

class NumericEntry : public testing::TestWithParam<NumericCase> {};

// The values are judged at the precision they are stored with: 50.000000000001 still passes as 50
// because the excess is lost in rounding, while 50.0000000001 stays above the limit and is
// refused.
TEST_P(NumericEntry, AcceptsBothEndsAndRefusesBeyond) {
    const NumericCase c = GetParam();
    Harness h;
    // The upper bound for the training size is one less than the number of observations, so 100
    // observations allow 6 to 99.
    h.ws->data.observationCount = 100;
    h.ws->dataLoaded = true;
    selectItem(h, c.item);
    h.type(c.typed).press(keys::enter);
    // No key follows the Enter, so the run stops while the program waits, either in the error box
    // or back in the options. The last shot tells which.
    ASSERT_FALSE(h.run(runSetOptions));
    const ScreenShot& last = h.waits().back();
    EXPECT_EQ(last.contains("Value must be"), !c.accepted) << c.typed;
    // Refused entries must not get to the conversions below: std::stoi and std::stod throw on an
    // empty text or a lone point.
    if (!c.accepted) return;
    const Workspace& ws = *h.ws;
    switch (c.item) {
    case 3:
        EXPECT_EQ(ws.data.trainingCount, std::stoi(c.typed));
        // The size is kept in two places, and the saved copy has to follow the one in use.
        EXPECT_EQ(ws.data.saved.trainingCount, ws.data.trainingCount);
        break;
    // The typed text is rounded in the same way before comparing, as the nearest double of 0.005
    // need not equal the stored value.
    case 4: EXPECT_EQ(ws.stopping.minimumError, roundToReal6(std::stod(c.typed))); break;
    case 5: EXPECT_EQ(ws.stopping.percentImprovement, roundToReal6(std::stod(c.typed))); break;
    case 6: EXPECT_EQ(ws.stopping.maxLayers, std::stoi(c.typed)); break;
    default: break;
    }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Bounds, NumericEntry,
                         testing::Values(NumericCase{3, "6", true}, NumericCase{3, "99", true},
                                         NumericCase{3, "5", false}, NumericCase{3, "100", false},
                                         NumericCase{3, "", false}, NumericCase{4, "0", true},
                                         NumericCase{4, "0.005", true}, NumericCase{4, "0.0051", false},
                                         NumericCase{4, "-0.001", false}, NumericCase{4, ".", false},
                                         NumericCase{5, "50", true}, NumericCase{5, "50.01", false},
                                         NumericCase{5, "12.5", true}, NumericCase{5, "50.000000000001", true},
                                         NumericCase{5, "50.0000000001", false}, NumericCase{6, "1", true},
                                         NumericCase{6, "32767", true}, NumericCase{6, "0", false},
                                         NumericCase{6, "-3", false}, NumericCase{6, "", false}),
                         [](const testing::TestParamInfo<NumericCase>& info) {
                             // Test names have to be unique, and the item number keeps the empty
                             // entries for items 3 and 6 apart.
                             return "Item" + std::to_string(info.param.item) + "_" + testName(info.param.typed);
                         });
// clang-format on

TEST(SetOptions, ErrorBoxesSayTheRange) {
    struct Box {
        int item;
        int column, row;
        std::string message;
    };
    const Box boxes[] = {
        {3, 24, 12, "Value must be between 6 and 99!"},
        {4, 23, 12, "Value must be between 0.0 and 0.005!"},
        {5, 23, 12, "Value must be between 0.0 and 50.00!"},
        {6, 21, 16, "Value must be >= 1!"},
    };
    for (const Box& box : boxes) {
        Harness h;
        h.ws->data.observationCount = 100;
        h.ws->dataLoaded = true;
        selectItem(h, box.item);
        // Item 6 has no upper limit that 999 would break, so it needs an entry below 1 instead.
        h.type(box.item == 6 ? "0" : "999").press(keys::enter);
        ASSERT_FALSE(h.run(runSetOptions));
        const ScreenShot& s = h.waits().back();
        EXPECT_EQ(s.text(box.column, box.row, static_cast<int>(box.message.size())), box.message);
        EXPECT_EQ(s.attr(box.column, box.row), 0x4F);
    }
}

// Before any data no size can be accepted, so none is asked for; the other
// numeric items need no data.
TEST(SetOptions, TrainingSizeWithoutDataSaysSo) {
    Harness h;
    selectItem(h, 3);
    h.press(keys::enter);  // the box
    // A single Down gets from item 3 to item 4, so the bar has to be where it was once the box is
    // gone.
    h.press({keys::down, keys::enter}).type("0.001").press(keys::enter);
    ASSERT_FALSE(h.run(runSetOptions));
    const ScreenShot& box = h.waitShowing(" Data has not been read into memory yet!");
    EXPECT_EQ(box.text(20, 15, 40), " Data has not been read into memory yet!");
    EXPECT_EQ(box.attr(20, 15), 0x4F);
    EXPECT_EQ(box.text(37, 14, 7), " Error ");
    EXPECT_FALSE(h.waits().back().contains("Value must be"));
    // Still 0, so the refused item has not changed the size, while the entry for item 4 that came
    // after it was stored.
    EXPECT_EQ(h.ws->data.trainingCount, 0);
    EXPECT_EQ(h.ws->stopping.minimumError, roundToReal6(0.001));
}

// The 0 is refused and its box dismissed, which leads back into the field. There 12 is typed but
// given up with Esc, and the second Esc closes the options, so the start value 6 has to survive
// both.
TEST(SetOptions, EscKeepsTheValueAndARefusalAsksAgain) {
    Harness h;
    selectItem(h, 6);
    h.type("0").press(keys::enter).press(keys::enter);  // refused, then the box is dismissed
    h.type("12").press(keys::esc).press(keys::esc);
    ASSERT_TRUE(h.run(runSetOptions));
    EXPECT_EQ(h.ws->stopping.maxLayers, 6);
}

class OutputFile : public testing::Test {
protected:
    // Ends with the Enter that hands in the name. What the next queued key answers depends on the
    // file: the options if it was created, a question if it exists, or a box if it cannot be
    // opened.
    void openListing(Harness& h, const std::string& name) {
        selectItem(h, 2);
        h.type(name).press(keys::enter);
    }
    TempDir dir;
};

// The start line is written when the file is opened, and the end line only by finishProgram, which
// also closes the file. Leaving the options is not enough to end the listing.
TEST_F(OutputFile, NewFileGetsTheStartLineAndTheEndLineAtExit) {
    Harness h;
    h.run(initWorkspace);
    openListing(h, dir.file("out.lst"));
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runSetOptions));
    EXPECT_TRUE(h.ws->report.echoToFile());
    EXPECT_EQ(h.ws->report.outputFileName, dir.file("out.lst"));
    EXPECT_EQ(h.waits().back().text(valueColumn, rowOf(2), 15), "    - ON -     ");
    h.run(finishProgram);
    EXPECT_EQ(dir.read("out.lst"),
              "---------- Start of Output File ----------\r\n\r\n\r\n"
              "---------- End of Output File ----------\r\n");
    EXPECT_FALSE(h.ws->report.echoToFile());
}

TEST_F(OutputFile, ExistingFileIsEmptiedOnYesWithoutAStartLine) {
    dir.write("old.lst", "precious");
    Harness h;
    openListing(h, dir.file("old.lst"));
    h.press(keys::ch('y')).press(keys::esc);
    ASSERT_TRUE(h.run(runSetOptions));
    // The last shot is the options window waiting for Esc, so the one before it is the question
    // that y answered.
    EXPECT_TRUE(h.waits()[h.waits().size() - 2].contains("File exists!   Overwrite? (Y/N)"));
    // A small y counts as yes and is kept as a capital.
    EXPECT_EQ(h.ws->answerKey, 'Y');
    EXPECT_TRUE(h.ws->report.echoToFile());
    EXPECT_EQ(dir.read("old.lst"), "");
}

TEST_F(OutputFile, AnyOtherAnswerKeepsTheFileAndTheNameInTheField) {
    dir.write("old.lst", "precious");
    const std::string name = dir.file("old.lst");
    // Up arrives as two bytes. If the second were read as a key of its own, it would go to the
    // name field and the counts from the end below would no longer fit.
    for (const Key& answer : {keys::ch('n'), keys::up}) {  // a two-character key is one answer
        Harness h;
        openListing(h, name);
        h.press(answer).press(keys::esc).press(keys::esc);
        ASSERT_TRUE(h.run(runSetOptions));
        // Three waits remain from the question on: the question itself, the name field it returns
        // to and the options after the first Esc.
        const ScreenShot& question = h.waits()[h.waits().size() - 3];
        EXPECT_EQ(question.text(38, 10, 31), "File exists!   Overwrite? (Y/N)");
        EXPECT_EQ(question.attr(38, 10), 0x71);
        EXPECT_EQ(question.attr(36, 9), 113);
        const ScreenShot& field = h.waits()[h.waits().size() - 2];
        EXPECT_EQ(field.text(20, 13, static_cast<int>(name.size())), name);
        EXPECT_FALSE(h.ws->report.echoToFile());
        EXPECT_NE(h.ws->answerKey, 'Y');
        EXPECT_EQ(dir.read("old.lst"), "precious");
        EXPECT_EQ(h.waits().back().text(valueColumn, rowOf(2), 15), "    - OFF -    ");
    }
}

TEST_F(OutputFile, EscInTheNameFieldLeavesTheFileOff) {
    Harness h;
    selectItem(h, 2);
    h.type(dir.file("never.lst")).press(keys::esc).press(keys::esc);
    ASSERT_TRUE(h.run(runSetOptions));
    const ScreenShot& field = h.waits()[h.waits().size() - 2];
    // The option already reads ON while the name is being asked for, and Esc has to turn it back
    // to OFF.
    EXPECT_EQ(field.text(valueColumn, rowOf(2), 15), "    - ON -     ");
    EXPECT_EQ(field.text(32, 12, 17), " Output Filename ");
    EXPECT_EQ(field.attr(20, 13), 0x1F);
    EXPECT_EQ(h.waits().back().text(valueColumn, rowOf(2), 15), "    - OFF -    ");
    EXPECT_FALSE(h.ws->report.echoToFile());
    // The typed name must not reach the disk before Enter.
    EXPECT_FALSE(std::filesystem::exists(dir.file("never.lst")));
}

TEST_F(OutputFile, UnusableNamesSayInvalidFilenameAndAskAgain) {
    mkdir(dir.file("folder").c_str(), 0700);
    // A folder that is missing and a name that belongs to a folder both fail to open for writing
    // whatever rights the user has, so the result does not depend on who runs the tests.
    for (const std::string& name : {dir.file("missing/out.lst"), dir.file("folder")}) {
        Harness h;
        // After this the keys dismiss the box, leave the name field that comes back and close the
        // options.
        openListing(h, name);
        h.press(keys::enter).press(keys::esc).press(keys::esc);
        ASSERT_TRUE(h.run(runSetOptions)) << name;
        bool sawBox = false;
        for (const ScreenShot& s : h.waits()) sawBox |= s.text(32, 13, 17) == "Invalid filename!";
        EXPECT_TRUE(sawBox) << name;
        EXPECT_FALSE(h.ws->report.echoToFile());
    }
}

TEST_F(OutputFile, OpenFileIsClosedOnYesWithoutAnEndLine) {
    for (const char answer : {'Y', 'n'}) {
        // Hides the folder of the fixture, so each answer starts without a file. With a shared
        // folder the second round would meet the out.lst of the first and be asked about
        // overwriting.
        TempDir dir;
        Harness h;
        openListing(h, dir.file("out.lst"));
        h.press(keys::enter);  // the highlight stays on item 2
        h.press(keys::ch(answer)).press(keys::esc);
        ASSERT_TRUE(h.run(runSetOptions));
        const ScreenShot& question = h.waits()[h.waits().size() - 2];
        EXPECT_EQ(question.text(52, 10, 18), "Close File?  (Y/N)");
        EXPECT_EQ(question.attr(52, 10), 0x71);
        // The start of the name is still readable to the left of the question, which begins at
        // column 52.
        EXPECT_EQ(question.text(20, 13, 8), dir.file("out.lst").substr(0, 8));
        EXPECT_EQ(h.ws->report.echoToFile(), answer != 'Y');
        EXPECT_EQ(h.waits().back().text(valueColumn, rowOf(2), 15),
                  answer == 'Y' ? "    - OFF -    " : "    - ON -     ");
        // After the answer n the file is still open. It is closed here so that buffered text is on
        // disk before it is read; after Y there is nothing left to close.
        h.ws->report.outputFile.reset();
        // The same content for both answers: closing from the options adds no end line.
        EXPECT_EQ(dir.read("out.lst"), "---------- Start of Output File ----------\r\n\r\n\r\n");
    }
}

// A file that can be read but not written, whoever runs the tests: "Invalid
// filename!" and a new try with the name still in the field, as for a name
// that cannot be created.
TEST_F(OutputFile, OverwritingAFileThatCannotBeWrittenAsksAgain) {
    dir.write("locked.lst", "kept");
    const std::string name = dir.file("locked.lst");
    Harness h;
    h.pc.host.openFile = [](const std::string& file, const char* mode) {
        // Only modes that start with w are turned down; the others open the real file, so the
        // program can still find that it exists.
        return mode[0] == 'w' ? nullptr : std::fopen(file.c_str(), mode);
    };
    openListing(h, name);
    // The answer, then the box, the name field and the options, one key for each.
    h.press(keys::ch('Y')).press(keys::enter).press(keys::esc).press(keys::esc);
    ASSERT_TRUE(h.run(runSetOptions));
    const std::size_t last = h.waits().size() - 1;  // the options again, after the field and the box
    EXPECT_EQ(h.wait(last - 2).text(32, 13, 17), "Invalid filename!");
    EXPECT_EQ(h.wait(last - 1).text(20, 13, static_cast<int>(name.size())), name);
    EXPECT_FALSE(h.ws->report.echoToFile());
    // The refused open never touched the file, so its text is still there even though the question
    // was answered with yes.
    EXPECT_EQ(dir.read("locked.lst"), "kept");
}

// A new listing file on a full disk: the file that was created is removed,
// not left empty, while an existing file that fails is left where it was.
TEST_F(OutputFile, ANewFileThatCannotBeWrittenIsRemoved) {
    const std::string name = dir.file("new.lst");
    Harness h;
    h.pc.host.openFile = [](const std::string& file, const char* mode) {
        // Opening and closing the real path leaves an empty file behind, as a creation on a full
        // disk would. The stream handed back is on /dev/full, where opening succeeds and writing
        // fails for lack of space.
        std::fclose(std::fopen(file.c_str(), mode));  // the file is made, then the disk is full
        return std::fopen("/dev/full", mode);
    };
    openListing(h, name);
    h.press(keys::enter).press(keys::esc);  // the box, then the options
    ASSERT_TRUE(h.run(runSetOptions));
    // The start line is the first text written to a new file, so the failure shows up while the
    // options are still open.
    EXPECT_TRUE(h.waits()[h.waits().size() - 2].contains("Cannot write the output file!"));
    EXPECT_FALSE(h.ws->report.echoToFile());
    EXPECT_FALSE(std::filesystem::exists(name));

    dir.write("old.lst", "precious");
    Harness again;
    // The hook is set per harness, so the second one needs its own copy.
    again.pc.host.openFile = h.pc.host.openFile;
    openListing(again, dir.file("old.lst"));
    again.press(keys::ch('Y')).press(keys::esc);
    ASSERT_TRUE(again.run(runSetOptions));
    // An overwritten file gets no start line, so nothing has been written so far and the echo is
    // still on. The failure comes only with echoText below.
    ASSERT_TRUE(again.ws->report.echoToFile());
    // Queued ahead for the box that the failed write brings up.
    again.press(keys::enter);
    ASSERT_TRUE(again.run([](Workspace& ws) { echoText(ws, "line\r\n"); }));
    // One failed write switches the echo off, so later output does not run into the same error
    // again.
    EXPECT_FALSE(again.ws->report.echoToFile());
    EXPECT_TRUE(std::filesystem::exists(dir.file("old.lst")));
}

}  // namespace
}  // namespace morvale::test
