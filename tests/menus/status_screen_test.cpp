/*
 * Runs the status command on a fresh Harness and compares characters and colour attributes of the
 * window it shows. A test sets up what it needs in the workspace by hand, then calls
 * showInformation, which queues the key, runs the command and returns the screen as it stood at
 * the wait. The checks read that saved picture, since the window is gone once the command ends.
 * Places inside the window are turned into screen places by statusColumn and statusRow.
 */
#include <gtest/gtest.h>

#include "menus/commands.h"
#include "network/node.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// The window's interior starts at screen column 17, row 6.
int statusColumn(int x) { return 16 + x; }
// Coordinates in the window count from 1: its row 2 is screen row 7.
int statusRow(int y) { return 5 + y; }

// The tests need a root that is not null, whatever the node holds. At namespace scope it outlives
// the harnesses that point to it.
const NetworkNode someRoot{};

ScreenShot showInformation(Harness& h) {
    // The key is queued before the run, so that it is there for the command's one wait.
    h.press(keys::enter);
    EXPECT_TRUE(h.run(runShowInformation));
    EXPECT_EQ(h.waits().size(), 1u);
    // Cells equal to those of a new harness show that the command puts back what its window
    // covered.
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
    return h.wait(0);
}

TEST(StatusScreen, RightAfterStart) {
    Harness h;
    const ScreenShot s = showInformation(h);
    EXPECT_EQ(s.text(32, 5, 16), " Current Status ");
    EXPECT_EQ(s.text(statusColumn(5), statusRow(2), 20), "Maximum Observations");
    EXPECT_EQ(s.text(statusColumn(5), statusRow(4), 19), "      (X) variables");
    EXPECT_EQ(s.text(statusColumn(32), statusRow(2), 10), "       150");
    EXPECT_EQ(s.attr(statusColumn(32), statusRow(2)), 0x1F);
    EXPECT_EQ(s.text(statusColumn(32), statusRow(4), 10), "        24");
    EXPECT_EQ(s.text(statusColumn(3), statusRow(9), 42), "No data set has been read into memory yet.");
    EXPECT_EQ(s.attr(statusColumn(3), statusRow(9)), 0x0E);
    EXPECT_EQ(s.text(statusColumn(3), statusRow(14), 42), "A Neural Network has not been constructed.");
    EXPECT_EQ(s.attr(statusColumn(3), statusRow(14)), 0x0E);
    EXPECT_EQ(s.text(statusColumn(5), statusRow(7), 22), std::string(22, ' '));
}

TEST(StatusScreen, LoadedDataSetAndNetwork) {
    Harness h;
    DataSet& data = h.ws->data;
    data.observationCount = 111;
    data.variableCount = 5;
    data.trainingCount = 80;
    data.fileName = "/home/someone/experiments/2026/ozone/airqual.dat";
    h.ws->dataLoaded = true;
    h.ws->network.root = &someRoot;
    const ScreenShot s = showInformation(h);
    EXPECT_EQ(s.text(statusColumn(5), statusRow(7), 22), "Number of Observations");
    EXPECT_EQ(s.attr(statusColumn(5), statusRow(7)), 0x02);
    EXPECT_EQ(s.text(statusColumn(32), statusRow(7), 10), "       111");
    EXPECT_EQ(s.text(statusColumn(32), statusRow(8), 10), "         5");
    EXPECT_EQ(s.text(statusColumn(32), statusRow(9), 10), "        80");
    EXPECT_EQ(s.text(statusColumn(16), statusRow(11), 16), "Dataset Filename");
    // The name has 48 characters and the field 42, so it is cut after "airqu" and the 43rd column
    // stays blank.
    EXPECT_EQ(s.text(statusColumn(3), statusRow(12), 43), "/home/someone/experiments/2026/ozone/airqu ");
    EXPECT_EQ(s.attr(statusColumn(3), statusRow(12)), 0x1F);
    EXPECT_EQ(s.text(statusColumn(3), statusRow(14), 40), "  A Neural Network has been constructed.");
}

TEST(StatusScreen, ShortAndBlankNamesLeaveTheFieldBlue) {
    for (const char* name : {"/d/x.dat", " "}) {
        Harness h;
        h.ws->data.fileName = name;
        h.ws->dataLoaded = true;
        const ScreenShot s = showInformation(h);
        const std::string shown = name;
        EXPECT_EQ(s.text(statusColumn(3), statusRow(12), 42), shown + std::string(42 - shown.size(), ' '));
        // The 42nd column, well past the end of either name, still has the field's colour.
        EXPECT_EQ(s.attr(statusColumn(3) + 41, statusRow(12)), 0x1F);
    }
}

TEST(StatusScreen, AfterReadingANetworkOnly) {
    Harness h;
    h.ws->data.observationCount = 40;  // counts taken from the network file
    h.ws->network.root = &someRoot;
    const ScreenShot s = showInformation(h);
    EXPECT_EQ(s.text(statusColumn(3), statusRow(9), 42), "No data set has been read into memory yet.");
    // The count of 40 is set, but no data set is loaded, so the row stays blank.
    EXPECT_EQ(s.text(statusColumn(32), statusRow(7), 10), std::string(10, ' '));
    EXPECT_EQ(s.text(statusColumn(3), statusRow(14), 40), "  A Neural Network has been constructed.");
}

// The Y's name: the loaded data's, else the network's, aligned with the
// numbers where it fits their field.
TEST(StatusScreen, TheYsName) {
    const struct {
        const char* what;
        bool dataLoaded;
        ColumnNames dataNames;
        ColumnNames networkNames;
        std::string shown;  // 14 columns from 32
    } cases[] = {
        {"the data's", true, {"Volume", {"Girth", "Height"}}, {"Other", {"a", "b"}}, "    Volume    "},
        {"a long one cut", true, {"Volume.In.Cubic.Feet", {"Girth", "Height"}}, {}, "Volume.In.Cubi"},
        {"the network's without data", false, {}, {"Volume", {"Girth", "Height"}}, "    Volume    "},
        {"names that do not fit the counts", true, {"Volume", {"Girth"}}, {}, std::string(14, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        // Two X variables are expected; the last case names one, so its names are not shown.
        h.ws->data.variableCount = 2;
        h.ws->data.names = c.dataNames;
        h.ws->dataLoaded = c.dataLoaded;
        h.ws->networkNames = c.networkNames;
        h.ws->network.root = &someRoot;
        const ScreenShot s = showInformation(h);
        // "Volume" gets four blanks before it and ends in column 41, as the numbers do; the name
        // of 20 characters starts at 32 and is cut to 14.
        EXPECT_EQ(s.text(statusColumn(32), statusRow(10), 14), c.shown);
        const bool named = c.shown != std::string(14, ' ');
        EXPECT_EQ(s.text(statusColumn(5), statusRow(10), 19), named ? "Output (Y) Variable" : std::string(19, ' '));
        if (named) {
            EXPECT_EQ(s.attr(statusColumn(36), statusRow(10)), 0x1F);
        }
    }
}

}  // namespace
}  // namespace morvale::test
