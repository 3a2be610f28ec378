/*
 * Checks the window shown while a data file is read and the boxes that follow when the read met
 * trouble. The first tests call readDataFile on a stream and capture the screen from inside the
 * read, through a stream buffer or a host hook, because the window is closed again by the time the
 * call returns. The others skip reading: they build a DataReadResult by hand, pass it to
 * reportReadStatus with the answering keys queued beforehand, and compare the recorded screens and
 * the returned go-on flag.
 */
#include "menus/read_window.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "screen/messages.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// Text that lets the test look at the screen while the reader is at work.
struct WatchedText : std::streambuf {
    std::string text;
    // Runs inside the first read, before the reader has a single character. It must be set, since
    // calling an empty std::function throws.
    std::function<void()> onFirstRead;
    bool started = false;

    // The whole text is given out in one piece and a second call reports the end. The stream then
    // reads straight from text, so the string must not change while the reading lasts. An empty
    // text has no first character to return and gives eof at once.
    int_type underflow() override {
        if (started) return traits_type::eof();
        started = true;
        onFirstRead();
        setg(text.data(), text.data(), text.data() + text.size());
        return text.empty() ? traits_type::eof() : traits_type::to_int_type(*gptr());
    }
};

TEST(LoadingWindow, ShowsTheNameCentredWhileReading) {
    // The name is centred by half its length, rounded down: trees.dat has 9 characters, 9 / 2 = 4,
    // so it starts at 20 + 21 - 4 - 1 = 36. The long path is cut to its first 27 characters, 27 /
    // 2 = 13, and starts at 27.
    const struct {
        std::string name;
        std::string shown;
        int column;
    } cases[] = {
        {"trees.dat", "trees.dat", 20 + 21 - 4 - 1},
        {"/a/very/long/path/to/some/data/file.dat", "/a/very/long/path/to/some/d", 20 + 21 - 13 - 1},
    };
    for (const auto& c : cases) {
        Harness h;
        WatchedText text;
        text.text = "1 2 3\r\n";
        std::optional<ScreenShot> during;
        text.onFirstRead = [&] { during = h.screen(); };
        std::istream in(&text);
        DataReadResult result;
        h.run([&](Workspace& ws) { result = readDataFile(ws.screen, ws.data, in, c.name, DataSelection{}).result; });
        // Stays empty if the reader did not touch the stream, and the checks below would then have
        // no screen to look at.
        ASSERT_TRUE(during);
        EXPECT_EQ(during->text(31, 13, 19), " Loading Data File ");
        EXPECT_EQ(during->attr(31, 13), 14);
        EXPECT_EQ(during->attr(19, 13), 15);
        // One cell more than the name is compared, so a long name that was not cut would fail on
        // the blank after it.
        EXPECT_EQ(during->text(c.column, 14, static_cast<int>(c.shown.size()) + 1), c.shown + " ");
        EXPECT_EQ(during->attr(20, 14), 0x1F);
        EXPECT_EQ(result.status, ReadStatus::ok);
        EXPECT_EQ(h.ws->data.y[1], 1.0);
        EXPECT_EQ(h.screen().row(13), Harness().screen().row(13));  // closed again
    }
}

// A long read must not leave the last dialog frozen on the terminal: the
// window is shown as it opens and offered to the host while the file is read.
TEST(LoadingWindow, IsShownAtOnceAndKeptUpWhileReading) {
    Harness h;
    std::vector<ScreenShot> offered;
    // Takes a copy of the screen at each offer, so the window can be checked in the middle of the
    // read and not just at its start.
    h.pc.host.presentSoon = [&](Pc& pc) { offered.push_back(ScreenShot{pc.console}); };
    std::string lines;
    for (int i = 1; i <= 150; ++i) lines += std::to_string(i) + " 2.5 3.25 4.125 5.0625\r\n";
    std::istringstream in(lines);
    ASSERT_TRUE(h.run([&](Workspace& ws) { readDataFile(ws.screen, ws.data, in, "big.dat", DataSelection{}); }));
    ASSERT_EQ(h.presented().size(), 1u);
    EXPECT_EQ(h.presented()[0].text(31, 13, 19), " Loading Data File ");
    EXPECT_EQ(h.presented()[0].text(37, 14, 7), "big.dat");
    // The 150 lines come to 3942 bytes, and 3942 / 1024 = 3, so at least three offers are expected
    // during the read.
    EXPECT_GE(offered.size(), lines.size() / 1024);
    for (const ScreenShot& s : offered) EXPECT_EQ(s.text(31, 13, 19), " Loading Data File ");
}

struct BoxCase {
    ReadStatus status;
    FrameRect frame;
    std::vector<std::pair<int, std::string>> lines;  // interior row, text from column 2
    // True where Esc gives up and another key goes on; false where the box just waits to be closed
    // and the read is over.
    bool asksToGoOn;
};

// The boxes use the two numbers in different ways: as row 17 and column 3 of a bad number, as 3 X
// variables found, or as 17 observations found. The boxes for too much data show the limits 24 and
// 150 instead.
DataReadResult resultOf(ReadStatus status) {
    DataReadResult r;
    r.status = status;
    r.errorLine = 17;
    r.errorColumn = 3;
    return r;
}

TEST(ReadStatusBoxes, LinesAndKeys) {
    const BoxCase cases[] = {
        {ReadStatus::illegalNumber,
         {9, 13, 72, 20},
         {{1, "Illegal characters were found in a number in the input file."},
          {3, "Row: 17 "},
          {4, "Col: 3 "},
          {6, "Exit this program, fix the error, then try again !"}},
         false},
        {ReadStatus::tooFewVariables,
         {11, 13, 69, 19},
         {{1, "Fewer X variables were found than were specified!"},
          {2, "Only 3 X variables were found for each observation."},
          {4, "Press ESC to Exit and correct your data file or press"},
          {5, "any other key to continue with 3 X variables."}},
         true},
        {ReadStatus::tooFewObservations,
         {12, 13, 68, 19},
         {{1, "Fewer Observations were found than were specified!"},
          {2, "Only 17 Observations were found in the data file."},
          {4, "Press ESC to Exit and correct your data file or press"},
          {5, "any other key to continue with 17 Observations."}},
         true},
        {ReadStatus::tooManyVariables,
         {13, 13, 67, 19},
         {{1, "The number of X variables in the data file exceeds"},
          {2, "the maximum allowed (24)."},
          {4, "Press ESC to Exit or press any key to continue with"},
          {5, "24 X variables."}},
         true},
        {ReadStatus::tooManyObservations,
         {13, 13, 68, 19},
         {{1, "The number of Observations in the data file exceeds"},
          {2, "the maximum allowed (150)."},
          {4, "Press ESC to Exit or press any other key to continue"},
          {5, "with 150 Observations."}},
         true},
        {ReadStatus::emptyFile, {17, 13, 62, 15}, {{1, "The file specified was found to be empty!"}}, false},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        // Esc, a plain character and a key of two characters, each on a fresh screen so that
        // nothing is left over from the box before.
        for (const Key& key : {keys::esc, keys::ch('y'), keys::down}) {
            Harness h;
            h.press(key);
            bool goOn = false;
            ASSERT_TRUE(h.run([&](Workspace& ws) { goOn = reportReadStatus(ws.screen, resultOf(c.status)); }));
            ASSERT_EQ(h.waits().size(), 1u);
            const ScreenShot& s = h.wait(0);
            // Under the press-any-key box the frame turns single-line.
            EXPECT_EQ(s.ch(c.frame.x1, c.frame.y1), c.asksToGoOn ? 201 : 218);
            EXPECT_EQ(s.attr(c.frame.x1, c.frame.y1), 79);
            EXPECT_EQ(s.ch(c.frame.x2, c.frame.y2), c.asksToGoOn ? 188 : 217);
            // The title is 7 cells wide and sits in the middle of the frame, rounded to the left.
            // For the frame from 9 to 72 that is (64 - 7) / 2 = 28, and 28 + 9 = 37.
            const int middle = (c.frame.x2 - c.frame.x1 + 1 - 7) / 2 + c.frame.x1;
            EXPECT_EQ(s.text(middle, c.frame.y1, 7), " Error ");
            for (const auto& [row, text] : c.lines) {
                EXPECT_EQ(s.text(c.frame.x1 + 2, c.frame.y1 + row, static_cast<int>(text.size())), text);
                EXPECT_EQ(s.attr(c.frame.x1 + 2, c.frame.y1 + row), 0x4F);
            }
            // The bottom line asks for a key just where the box does not put the choice itself.
            EXPECT_EQ(s.row(24).find("Press any key to continue") != std::string::npos, !c.asksToGoOn);
            // Going on takes both a box that offers it and a key other than Esc; a plain error
            // gives false whatever the key.
            EXPECT_EQ(goOn, c.asksToGoOn && key.bytes != keys::esc.bytes);
            EXPECT_TRUE(h.pc.keys.empty());  // a two-character key is taken whole
            EXPECT_EQ(h.screen().row(c.frame.y1), Harness().screen().row(c.frame.y1));
        }
    }
}

// A missing Y comes after the status box, in the same style; Esc at either gives up.
TEST(ReadStatusBoxes, MissingYValue) {
    const std::vector<std::pair<int, std::string>> lines = {
        {1, "No Y value was found in the column specified!"},
        {2, "Row 12 has no number in column 12."},
        {4, "Press ESC to Exit and correct your data file or press"},
        {5, "any other key to continue with Y = 0 for such rows."}};
    // Keys are used up box by box. A status that was given up, or that cannot go on, ends the
    // matter there: the box for the missing Y does not come up and the count stays at 1.
    const struct {
        ReadStatus status;
        std::vector<Key> keys;
        std::size_t boxes;
        bool goOn;
    } cases[] = {
        {ReadStatus::ok, {keys::ch('y')}, 1, true},
        {ReadStatus::ok, {keys::esc}, 1, false},
        {ReadStatus::tooFewVariables, {keys::ch('y'), keys::down}, 2, true},
        {ReadStatus::tooFewVariables, {keys::ch('y'), keys::esc}, 2, false},
        {ReadStatus::tooFewVariables, {keys::esc}, 1, false},
        {ReadStatus::illegalNumber, {keys::ch('y')}, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.status));
        Harness h;
        for (const Key& key : c.keys) h.press(key);
        DataReadResult result = resultOf(c.status);
        // These two call for the extra box; OkShowsNothing passes a result without them and gets
        // none.
        result.yMissingLine = 12;
        result.yMissingColumn = 12;
        bool goOn = false;
        ASSERT_TRUE(h.run([&](Workspace& ws) { goOn = reportReadStatus(ws.screen, result); }));
        EXPECT_EQ(goOn, c.goOn);
        ASSERT_EQ(h.waits().size(), c.boxes);
        const ScreenShot& s = h.waits().back();
        // After status ok the box for the missing Y is the first and only one; after another
        // status it can only be the second.
        const bool missingYShown = c.status == ReadStatus::ok || c.boxes == 2;
        EXPECT_EQ(s.contains("No Y value"), missingYShown);
        if (!missingYShown) continue;
        EXPECT_EQ(s.text(37, 13, 7), " Error ");
        EXPECT_EQ(s.attr(11, 13), 79);
        EXPECT_EQ(s.ch(69, 19), 188);
        for (const auto& [row, text] : lines) {
            EXPECT_EQ(s.text(13, 13 + row, static_cast<int>(text.size())), text);
            EXPECT_EQ(s.attr(13, 13 + row), 0x4F);
        }
    }
}

// A fault of a CSV file's form in the illegal number's box, its text over two lines.
TEST(ReadStatusBoxes, CsvFormFault) {
    // 78 characters for lines of 61: the cut falls inside a word, after "whic", and the other 17
    // characters go on the second line with 44 blanks behind them.
    const std::string text = "line 12: a quoted field goes on after its closing quote, which no reader takes";
    Harness h;
    h.press(keys::esc);
    // Starts as true, so the false expected below has to come from the call.
    bool goOn = true;
    ASSERT_TRUE(h.run([&](Workspace& ws) {
        goOn = reportReadStatus(ws.screen, resultOf(ReadStatus::illegalNumber), {CsvFaultKind::form, "", text});
    }));
    EXPECT_FALSE(goOn);
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(11, 14, 41), "The input file cannot be read as a table:");
    EXPECT_EQ(s.text(11, 16, 61), text.substr(0, 61));
    EXPECT_EQ(s.text(11, 17, 61), text.substr(61) + std::string(61 - (text.size() - 61), ' '));
    EXPECT_EQ(s.text(11, 19, 50), "Exit this program, fix the error, then try again !");
    EXPECT_EQ(s.attr(11, 17), 0x4F);
}

TEST(ReadStatusBoxes, OkShowsNothing) {
    Harness h;
    // Starts as false, so the true expected below has to come from the call. No key is queued, as
    // no box should ask for one.
    bool goOn = false;
    EXPECT_TRUE(h.run([&](Workspace& ws) { goOn = reportReadStatus(ws.screen, DataReadResult{}); }));
    EXPECT_TRUE(goOn);
    EXPECT_TRUE(h.waits().empty());
}

}  // namespace
}  // namespace morvale::test
