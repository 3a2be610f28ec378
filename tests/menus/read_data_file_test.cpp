/*
 * Drives runReadDataFile with scripted keys and checks what it shows and what it leaves in the
 * workspace. A test queues its keys first, from the file name through the read options to the
 * training-set size, then runs the command and looks at the recorded screens. Screen n is the one
 * on show when key n, counted from 0, was waited for, so the indices follow from the number of
 * keys queued before. The file names are relative, so a CurrentDirectory has to be in place before
 * the run.
 */
#include <gtest/gtest.h>

#include "dataset/scratch_dir.h"
#include "menus/commands.h"
#include "network/network_support.h"
#include "support/earlier_data.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

namespace fs = std::filesystem;

const fs::path fixtures = fs::path(MORVALE_SOURCE_DIR) / "tests" / "fixtures" / "data";

// The command keeps the full path of the file it read, so the expected name is made absolute with
// links resolved; canonical throws when the fixture does not exist.
std::string fixture(const char* name) { return fs::canonical(fixtures / name).string(); }

// What loadEarlierData stored, which a read that is given up must leave alone.
void expectEarlierData(const Workspace& ws) {
    const DataSet& data = ws.data;
    // The working copy and the saved one start out alike, so a read that changed just one of them
    // shows here; the 42 and the counts catch a change made to both.
    EXPECT_EQ(data.x, data.saved.x);
    EXPECT_EQ(data.y, data.saved.y);
    EXPECT_EQ(data.x[1][1], 42);
    EXPECT_EQ(data.variableCount, 5);
    EXPECT_EQ(data.observationCount, 30);
    EXPECT_EQ(data.trainingCount, 20);
    EXPECT_EQ(data.fileName, "/earlier.dat");  // what the status screen shows belongs to the data
    EXPECT_TRUE(ws.dataLoaded);
}

TEST(ReadDataFile, LoadsAFile) {
    CurrentDirectory here(fixtures);
    Harness h;
    NodePool nodes;
    const NetworkNode* root = nodes.create(variableNode(1, 2, {}));
    replaceNetwork(h.ws->network, std::move(nodes), root);  // built earlier, and kept
    h.type("twenty.dat").press(keys::enter);                // the name, over "*.dat"; one match: no list
    h.press(keys::enter);                                   // accept the read options
    h.type("15").press(keys::enter);                        // the training set
    ASSERT_TRUE(h.run(runReadDataFile));

    const ScreenShot& name = h.wait(0);
    EXPECT_EQ(name.text(31, 13, 19), " Data Set Filename ");
    // The field is 38 cells wide: the five characters of *.dat and 33 blanks.
    EXPECT_EQ(name.text(21, 14, 38), "*.dat" + std::string(33, ' '));
    EXPECT_EQ(name.attr(21, 14), 0x1F);
    // Keys 0 to 9 are the name and 10 is its Enter, so screen 11 has the options. Key 12 is the
    // first digit of the size, and its screen shows the prompt before anything is typed.
    EXPECT_EQ(h.wait(11).text(33, 13, 14), " Read Options ");
    const ScreenShot& counts = h.wait(12);
    EXPECT_EQ(counts.text(20, 14, 22), "20 observations read. ");
    EXPECT_EQ(counts.attr(20, 14), 0x0E);
    EXPECT_EQ(counts.text(20, 15, 20), "3 X variables read. ");
    EXPECT_EQ(counts.text(20, 17, 37), "Enter the number in the Training Set:");
    EXPECT_EQ(counts.attr(20, 17), 0x02);
    EXPECT_EQ(counts.text(58, 17, 3), "0  ");
    EXPECT_EQ(counts.attr(58, 17), 0x1F);

    const DataSet& data = h.ws->data;
    EXPECT_TRUE(h.ws->dataLoaded);
    EXPECT_EQ(data.fileName, fixture("twenty.dat"));
    EXPECT_EQ(data.observationCount, 20);
    EXPECT_EQ(data.variableCount, 3);
    EXPECT_EQ(data.trainingCount, 15);
    // Rows and columns count from 1, so [20] is the last observation and [20][3] its last X.
    EXPECT_EQ(data.y[20], 20);
    EXPECT_EQ(data.x[20][3], 10);
    EXPECT_EQ(data.saved.x, data.x);
    EXPECT_EQ(data.saved.y, data.y);
    EXPECT_EQ(data.saved.observationCount, 20);
    EXPECT_EQ(data.saved.variableCount, 3);
    EXPECT_EQ(data.saved.trainingCount, 15);
    EXPECT_TRUE(isUsable(h.ws->network));
    // A fresh Harness gives the screen as it was before the command; the row where the dialogs
    // stood has to match it again.
    EXPECT_EQ(h.screen().row(14), Harness().screen().row(14));
}

// With 20 observations the size may run from 6 to 19, which leaves at least one observation for
// checking. 5 is just below, 20 just above, and 262 would turn into 6 if it were cut to eight bits
// before the check.
TEST(ReadDataFile, TrainingSetSizeMustLeaveACheckingSet) {
    CurrentDirectory here(fixtures);
    Harness h;
    h.type("twenty.dat").press({keys::enter, keys::enter});
    // The name and two Enters make 12 keys, so the prompt first comes up at screen 12. A refused
    // number costs its digits, an Enter and one more key for the box.
    const std::size_t first = h.keysLeft();
    h.type("5").press(keys::enter).press(keys::enter);
    h.type("20").press(keys::enter).press(keys::enter);
    h.type("262").press(keys::enter).press(keys::enter);
    // An emptied field gets no box, so no extra Enter is queued here; the prompt comes back with 0
    // in it.
    h.press({keys::del, keys::del, keys::del, keys::enter});  // nothing typed: no number
    const std::size_t zero = h.keysLeft();
    h.type("19").press(keys::enter);
    ASSERT_TRUE(h.run(runReadDataFile));

    const std::string message = "Value must be within the range [6..19].";
    // 5 and Enter are keys first and first + 1, so the box is at first + 2. Then 20 takes three
    // keys and has its box at first + 6, and 262 takes four and has it at first + 11.
    for (std::size_t box : {first + 2, first + 6, first + 11}) {
        EXPECT_EQ(h.wait(box).text(26, 19, static_cast<int>(message.size())), message) << box;
        EXPECT_EQ(h.wait(box).attr(26, 19), 0x4F);
    }
    EXPECT_EQ(h.wait(first + 3).text(58, 17, 3), "5  ");  // the refused value is offered again
    EXPECT_EQ(h.wait(zero).text(58, 17, 3), "0  ");
    EXPECT_EQ(h.ws->data.trainingCount, 19);
    EXPECT_TRUE(h.ws->dataLoaded);
}

// Read options that make the fourth line of short_line.dat short: X in columns 2..4.
const std::vector<Key> xInColumns2To4 = {keys::down,    keys::down,  keys::enter, keys::ch('2'), keys::enter,
                                         keys::ch('4'), keys::enter, keys::up,    keys::up,      keys::enter};

struct GiveUpCase {
    const char* file;
    // Keys for the read options, up to and including the Enter that accepts them.
    std::vector<Key> options;
    std::vector<Key> keys;  // after the read options are accepted
    const char* seen;       // on the screen at the last key
};

TEST(ReadDataFile, GivingUpLeavesTheEarlierDataSet) {
    // The exits are Esc at a box that offers to go on, a box that ends the read after a key, and
    // Esc at the training-set prompt, once directly and once after a short line was accepted. At
    // that prompt the new file has already been read, so its values must not show up in the
    // workspace.
    const GiveUpCase cases[] = {
        {"short_line.dat", xInColumns2To4, {keys::esc}, "Fewer X variables were found"},
        {"bad_number.dat", {keys::enter}, {keys::enter}, "Illegal characters were found"},
        {"empty.dat", {keys::enter}, {keys::enter}, "The file specified was found to be empty!"},
        {"twenty.dat", {keys::enter}, {keys::ch('7'), keys::esc}, "Enter the number in the Training Set:"},
        {"short_line.dat", xInColumns2To4, {keys::ch('x'), keys::ch('8'), keys::esc}, "10 observations read."},
    };
    CurrentDirectory here(fixtures);
    for (const GiveUpCase& c : cases) {
        SCOPED_TRACE(c.file);
        Harness h;
        loadEarlierData(*h.ws);
        h.type(c.file).press(keys::enter);
        for (const Key& key : c.options) h.press(key);
        for (const Key& key : c.keys) h.press(key);
        ASSERT_TRUE(h.run(runReadDataFile));
        // The last key queued has to be the one that ended the command; otherwise back() would be
        // an earlier screen than the one meant.
        EXPECT_EQ(h.keysLeft(), 0u);
        EXPECT_TRUE(h.waits().back().contains(c.seen));
        expectEarlierData(*h.ws);
    }
}

// The box speaks of 2 X variables, yet the read goes on with the 3 columns chosen in the options.
// Size 7 fits, as the range for 10 observations is 6 to 9.
TEST(ReadDataFile, GoingOnAfterAShortLineTakesWhatWasRead) {
    CurrentDirectory here(fixtures);
    Harness h;
    h.type("short_line.dat").press(keys::enter);
    for (const Key& key : xInColumns2To4) h.press(key);
    h.press(keys::down).type("7").press(keys::enter);
    ASSERT_TRUE(h.run(runReadDataFile));
    EXPECT_EQ(h.waitShowing("Only 2 X").text(13, 15, 51), "Only 2 X variables were found for each observation.");
    const ScreenShot& counts = h.waitShowing("observations read.");
    EXPECT_EQ(counts.text(20, 14, 22), "10 observations read. ");
    EXPECT_EQ(counts.text(20, 15, 20), "3 X variables read. ");
    EXPECT_TRUE(h.ws->dataLoaded);
    EXPECT_EQ(h.ws->data.observationCount, 10);
    EXPECT_EQ(h.ws->data.trainingCount, 7);
}

TEST(ReadDataFile, CellsAShortLineLeavesAreZeroNotTheEarlierFile) {
    ScratchDir d;
    std::string text = "9 8\r\n";
    for (int i = 2; i <= 8; ++i) text += std::to_string(i) + " 1 2 3\r\n";
    d.write("ragged.dat", text);
    CurrentDirectory here(d.path());
    Harness h;
    loadEarlierData(*h.ws);
    h.ws->data.x[1][2] = 44;
    h.ws->data.x[1][3] = 45;
    // The single .dat file matches at once, so no list comes up. The two deletes are for the two
    // digits of the earlier training size, 20.
    h.press({keys::enter, keys::enter, keys::del, keys::del}).type("6").press(keys::enter);
    ASSERT_TRUE(h.run(runReadDataFile));
    const DataSet& data = h.ws->data;
    ASSERT_EQ(data.variableCount, 3);
    EXPECT_EQ(data.y[1], 9);
    EXPECT_EQ(data.x[1][1], 8);
    EXPECT_EQ(data.x[1][2], 0);
    EXPECT_EQ(data.x[1][3], 0);
    // This cell lay inside the earlier 30 by 5 data and lies outside the new 8 by 3, so clearing
    // just the part in use would not be enough.
    EXPECT_EQ(data.x[30][5], 0);
    EXPECT_EQ(data.saved.x, data.x);
}

// With 6 observations or fewer no training-set size could be accepted: the
// read ends at once instead of asking for one.
TEST(ReadDataFile, FewerThanSevenObservationsEndTheRead) {
    // 6 is the largest count refused and 7 the smallest accepted, where the range shrinks to the
    // single size 6.
    for (const int count : {1, 6, 7}) {
        SCOPED_TRACE(count);
        ScratchDir d;
        std::string text;
        for (int i = 1; i <= count; ++i) text += std::to_string(i) + " 1 2\r\n";
        d.write("few.dat", text);
        CurrentDirectory here(d.path());
        Harness h;
        loadEarlierData(*h.ws);
        h.press({keys::enter, keys::enter, keys::enter});
        // With 7 observations the keys run out before the command ends, so the result is compared
        // below and not asserted.
        const bool ended = h.run(runReadDataFile);
        const ScreenShot& s = h.wait(2);
        EXPECT_EQ(s.text(20, 14, 20), std::to_string(count) + " observations read.");
        const std::string message = "At least 7 observations are needed!";
        // Both sides are truth values: the message has to be there for 1 and 6 and absent for 7.
        EXPECT_EQ(s.text(26, 19, static_cast<int>(message.size())) == message, count < 7);
        EXPECT_EQ(ended, count < 7);
        if (count == 7) {
            EXPECT_EQ(s.text(20, 17, 37), "Enter the number in the Training Set:");
            continue;
        }
        EXPECT_EQ(s.attr(26, 19), 0x4F);
        EXPECT_EQ(s.ch(24, 18), 218);  // the box, under the press-any-key box
        EXPECT_FALSE(s.contains("Enter the number"));
        expectEarlierData(*h.ws);
        EXPECT_EQ(h.screen().row(14), Harness().screen().row(14));
    }
}

TEST(ReadDataFile, AYColumnBeyondTheLinesIsReported) {
    ScratchDir d;
    // Eight lines of 11 numbers, one column short of the Y column that the keys ask for.
    d.write("eleven.dat", [] {
        std::string text;
        for (int i = 0; i < 8; ++i) text += "1 2 3 4 5 6 7 8 9 10 11\r\n";
        return text;
    }());
    CurrentDirectory here(d.path());
    const std::vector<Key> yInColumn12 = {keys::enter,   keys::up,    keys::enter, keys::ch('1'),
                                          keys::ch('2'), keys::enter, keys::down,  keys::enter};
    for (const Key& answer : {keys::esc, keys::ch('y')}) {
        Harness h;
        loadEarlierData(*h.ws);
        for (const Key& key : yInColumn12) h.press(key);
        // Eight keys lead up to the box, so it is screen 8. After Esc the keys queued behind it
        // stay unused, which the count of box + 1 screens confirms.
        const std::size_t box = h.keysLeft();
        h.press(answer).press({keys::del, keys::del}).type("6").press(keys::enter);
        h.run(runReadDataFile);
        EXPECT_EQ(h.wait(box).text(13, 15, 34), "Row 1 has no number in column 12. ");
        if (answer.bytes == keys::esc.bytes) {
            EXPECT_EQ(h.waits().size(), box + 1);
            expectEarlierData(*h.ws);
            continue;
        }
        const DataSet& data = h.ws->data;
        EXPECT_TRUE(h.ws->dataLoaded);
        EXPECT_EQ(data.variableCount, 11);
        EXPECT_EQ(data.x[8][11], 11);
        for (int row = 1; row <= 8; ++row) EXPECT_EQ(data.y[static_cast<std::size_t>(row)], 0) << row;
    }
}

// Esc in the options goes back one step, not out: the name field is up again with the pattern, not
// with twenty.dat, and a second Esc leaves the command.
TEST(ReadDataFile, EscInTheOptionsAsksForANameAgain) {
    CurrentDirectory here(fixtures);
    Harness h;
    loadEarlierData(*h.ws);
    h.type("twenty.dat").press({keys::enter, keys::esc});
    const std::size_t again = h.keysLeft();
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runReadDataFile));
    EXPECT_EQ(h.wait(again).text(21, 14, 5), "*.dat");
    expectEarlierData(*h.ws);
}

TEST(ReadDataFile, EscAtTheNameOrInTheListChangesNothing) {
    CurrentDirectory here(fixtures);
    // In the second script Enter accepts *.dat, which matches several fixtures and so brings up
    // the list that Esc then closes.
    for (const std::vector<Key>& script : {std::vector<Key>{keys::esc}, std::vector<Key>{keys::enter, keys::esc}}) {
        Harness h;
        loadEarlierData(*h.ws);
        for (const Key& key : script) h.press(key);
        ASSERT_TRUE(h.run(runReadDataFile));
        expectEarlierData(*h.ws);
    }
}

TEST(ReadDataFile, AFileGoneBeforeItIsOpenedGetsABox) {
    ScratchDir d;
    d.write("a.dat", "1 2\r\n");
    d.write("b.dat", "1 2\r\n");
    CurrentDirectory here(d.path());
    Harness h;
    // The hook in place is kept and called from the wrapper, or the script would no longer supply
    // its keys.
    auto wait = h.pc.host.waitForKey;
    h.pc.host.waitForKey = [&](Pc& pc) {
        // One screen, the name field, is recorded by now and the list's is about to be, so a.dat
        // vanishes after it was listed and before it is picked.
        if (h.waits().size() == 1) fs::remove(d.path() / "a.dat");  // while the list is shown
        wait(pc);
    };
    loadEarlierData(*h.ws);
    h.press({keys::enter, keys::enter, keys::enter});
    ASSERT_TRUE(h.run(runReadDataFile));
    // Screen 2 follows directly on the list: the open fails before the read options are offered.
    EXPECT_EQ(h.wait(2).text(30, 14, 21), "Cannot open the file!");
    EXPECT_EQ(h.wait(2).attr(30, 14), 0x4F);
    expectEarlierData(*h.ws);
}

}  // namespace
}  // namespace morvale::test
