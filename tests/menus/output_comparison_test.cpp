/*
 * Runs the output comparison command on queued key presses and judges it by the screens, the echo
 * to file or printer, and the console it leaves behind. A test prepares the harness's workspace,
 * queues every key in advance, runs the command, and only then looks at the results. h.wait(i) is
 * the screen as it stood when key i was about to be taken, so the indices follow from the key
 * list: with Enter, Esc, Esc, wait 0 is the range menu, wait 1 the table and wait 2 the menu
 * again. Adding or removing a key therefore shifts every later index. A queue that opens the table
 * ends with two Escs, one for the table and one for the menu.
 */
#include "menus/output_comparison.h"

#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_support.h"
#include "menus/commands.h"
#include "support/fixture_data.h"
#include "support/harness.h"
#include "support/temp_dir.h"
#include "support/test_name.h"

namespace morvale::test {
namespace {

// The table window (5, 3)-(76, 23): interior from screen column 6, row 4.
constexpr int tableColumn(int x) { return 5 + x; }
constexpr int tableRow(int y) { return 3 + y; }
// The range menu (46, 9)-(68, 16): entry i on screen row 10 + i, from column 48.
constexpr int menuRow(int entry) { return 10 + entry; }

// Padded to the 19 columns that the menu test compares, so the blanks after the words are checked
// too.
const std::string allObservations = " All Observations  ";

// The observation numbers on the table's rows, top first.
std::vector<int> shownObservations(const ScreenShot& s) {
    // Reads the six-column number field of the 14 data rows, window rows 4 to 17. Blank rows are
    // skipped, so a short page gives a short list and an empty table an empty one; callers using
    // front() need at least one row. Other text in the field would make std::stoi throw.
    std::vector<int> shown;
    for (int y = 4; y <= 17; ++y) {
        const std::string number = s.text(tableColumn(2), tableRow(y), 6);
        if (number != std::string(6, ' ')) shown.push_back(std::stoi(number));
    }
    return shown;
}

// Finds the entry by the colour of its first cell, 0x1F. Returns 0 when no entry has it, for
// example when the screen does not show the menu.
int highlightedEntry(const ScreenShot& s) {
    for (int entry = 1; entry <= 4; ++entry) {
        if (s.attr(48, menuRow(entry)) == 0x1F) return entry;
    }
    return 0;
}

// Moves on by one character after a match, so overlapping matches count separately: "aa" is found
// twice in "aaa".
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// The data check comes before the network check: without data the message is the same whether or
// not a network exists.
TEST(OutputComparison, GatesInTheirOrder) {
    const struct {
        bool data;
        bool root;
        // The messages are centred: 40 minus half the length, rounded down. 39 characters start at
        // column 21 and 48 characters at column 16.
        int column;
        const char* message;
    } cases[] = {
        {false, false, 21, "Data has not been read into memory yet!"},
        {false, true, 21, "Data has not been read into memory yet!"},
        {true, false, 16, "The Neural Network has not been constructed yet!"},  // also a build without layers
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        Harness h;
        if (c.data) giveNumberedData(*h.ws, 20, 10);
        if (c.root) giveLinearNetwork(*h.ws);
        // The only key closes the error box. One wait in all then shows that the range menu did
        // not open.
        h.press(keys::enter);
        ASSERT_TRUE(h.run(runOutputComparison));
        ASSERT_EQ(h.waits().size(), 1u);
        EXPECT_EQ(h.wait(0).text(c.column, 17, static_cast<int>(std::string(c.message).size())), c.message);
        EXPECT_EQ(h.wait(0).attr(c.column, 17), 0x4F);
        EXPECT_EQ(h.wait(0).text(37, 16, 7), " Error ");
        // A new harness supplies the untouched console, so this fails if the box leaves even one
        // changed cell behind.
        EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
        EXPECT_EQ(h.screen().console.cursorShape, CursorShape::hidden);
    }
}

TEST(OutputComparison, RangeMenuMovesWithTheSecondCodesAndTheirLetters) {
    Harness h;
    giveNumberedData(*h.ws, 20, 10);
    giveLinearNetwork(*h.ws);
    // The letters are the second codes of the extended PC keys: H for Up and P for Down. Left and
    // the lower-case p are taken from the queue but leave the highlight where it is.
    h.press({keys::up, keys::ch('P'), keys::down, keys::left, keys::ch('H'), keys::ch('p'), keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    const ScreenShot& menu = h.wait(0);
    EXPECT_EQ(menu.text(48, 9, 19), " Output Comparison ");
    EXPECT_EQ(menu.attr(48, 9), 0x0E);
    EXPECT_EQ(menu.text(48, menuRow(1), 19), allObservations);
    EXPECT_EQ(menu.text(48, menuRow(2), 19), " Training Set      ");
    EXPECT_EQ(menu.text(48, menuRow(3), 19), " Checking Set      ");
    EXPECT_EQ(menu.text(48, menuRow(4), 19), " Selected Range    ");
    EXPECT_EQ(menu.attr(48, menuRow(2)), 0x02);
    // Entry i is the highlight before key i acts. Up on entry 1 wraps to 4, and P on entry 4 wraps
    // back to 1.
    const int expected[] = {1, 4, 1, 2, 2, 1, 1};  // lower-case p is no key of the menu
    for (std::size_t i = 0; i < std::size(expected); ++i) EXPECT_EQ(highlightedEntry(h.wait(i)), expected[i]) << i;
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
    EXPECT_EQ(h.screen().console.cursorShape, CursorShape::hidden);
}

TEST(OutputComparison, PageLayoutAndColours) {
    Harness h;
    // Each row is Y, X1, X2, and the linear network returns X1. The error is actual minus
    // computed, and the percentage is the error relative to the actual value: -2 and -1 give -1
    // and 50, while 10 and 12.5 give -2.5 and -25. The middle row has an actual value of 0, where
    // the percentage is shown as 0 instead of a division by zero.
    h.ws->data = *makeDataSet({{-2, -1, 0}, {0, 3.25, 0}, {10, 12.5, 0}}, 2);
    h.ws->dataLoaded = true;
    giveLinearNetwork(*h.ws);
    h.press({keys::enter, keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    const ScreenShot& s = h.wait(1);
    EXPECT_EQ(s.text(31, 3, 19), " Output Comparison ");
    EXPECT_EQ(s.text(tableColumn(2), tableRow(2), 66),
              "   Obs        Actual          Computed         Error    Pctg Error");
    EXPECT_EQ(s.attr(tableColumn(2), tableRow(2)), 0x02);
    // The two rules enclose data rows 4 to 17. Columns 1 and 70 are the first and last of the
    // interior, so both ends of each rule are checked.
    for (int y : {3, 18}) {
        for (int x : {1, 70}) {
            EXPECT_EQ(s.ch(tableColumn(x), tableRow(y)), 196);
            EXPECT_EQ(s.attr(tableColumn(x), tableRow(y)), 0x0F);
        }
    }
    EXPECT_EQ(s.text(tableColumn(2), tableRow(4), 66),
              "     1 \xB3        -2.00000        -1.00000      -1.00000    50.00000");
    EXPECT_EQ(s.text(tableColumn(2), tableRow(5), 66),
              "     2 \xB3         0.00000         3.25000      -3.25000     0.00000");
    EXPECT_EQ(s.text(tableColumn(2), tableRow(6), 66),
              "     3 \xB3        10.00000        12.50000      -2.50000   -25.00000");
    EXPECT_EQ(shownObservations(s), (std::vector<int>{1, 2, 3}));
    // Number green; bar and gaps white on black; values white on blue.
    const struct {
        // Positions come in pairs, the first and last column of each stretch: number 2 to 7, bar
        // with its gaps 8 to 11, then values at 12 to 25, 28 to 41, 44 to 55 and 58 to 67. A field
        // that is one column too wide or too narrow changes a colour here.
        int x;
        std::uint8_t attr;
    } colours[] = {{2, 0x02},  {7, 0x02},  {8, 0x0F},  {11, 0x0F}, {12, 0x1F}, {25, 0x1F},
                   {26, 0x0F}, {28, 0x1F}, {41, 0x1F}, {42, 0x0F}, {44, 0x1F}, {55, 0x1F},
                   {56, 0x0F}, {58, 0x1F}, {67, 0x1F}, {68, 0x02}};  // the last: the cleared window beyond the row
    for (const auto& c : colours) EXPECT_EQ(s.attr(tableColumn(c.x), tableRow(4)), c.attr) << c.x;
    EXPECT_EQ(s.text(tableColumn(10), tableRow(19), 48), "Use arrow keys to page through or <Esc> to quit.");
    EXPECT_EQ(s.attr(tableColumn(10), tableRow(19)), 0x0E);
    EXPECT_EQ(highlightedEntry(h.wait(2)), 1);  // back in the menu after Esc
}

struct ComparisonPagingCase {
    const char* name;
    int observations;
    int trainingCount;
    // 1 is all observations, 2 the training set and 3 the checking set.
    int entry;  // of the range menu
    std::vector<Key> keys;
    // Holds one element more than keys, because the page drawn on entering the table comes before
    // any key.
    std::vector<int> tops;  // the top row after each key, the first page first
};

class Paging : public testing::TestWithParam<ComparisonPagingCase> {};

TEST_P(Paging, KeysMoveTheTopWithinTheRange) {
    const ComparisonPagingCase& c = GetParam();
    Harness h;
    giveNumberedData(*h.ws, c.observations, c.trainingCount);
    giveLinearNetwork(*h.ws);
    // The menu opens on entry 1, so entry n takes n - 1 Downs.
    for (int i = 1; i < c.entry; ++i) h.press(keys::down);
    h.press(keys::enter);
    for (const Key& key : c.keys) h.press(key);
    h.press({keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    // The menu uses one wait for each Down and one for Enter, together exactly the entry number:
    // for entry 3, waits 0 to 2 are the menu and wait 3 is the first page.
    const std::size_t firstPage = static_cast<std::size_t>(c.entry);
    // Only the training set stops before the end of the data; the checking set runs from the row
    // after it to the last observation.
    const int last = c.entry == 2 ? c.trainingCount : c.observations;
    for (std::size_t k = 0; k < c.tops.size(); ++k) {
        SCOPED_TRACE(k);
        const std::vector<int> shown = shownObservations(h.wait(firstPage + k));
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.tops[k]);
        // A page has 14 rows, but Page Down can go beyond the last full one. With 40 observations
        // it reaches 29, where 29 + 13 is 42 and the page ends at 40.
        EXPECT_EQ(shown.back(), std::min(c.tops[k] + 13, last));
    }
}

using namespace keys;
// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Ranges, Paging,
    testing::Values(
        ComparisonPagingCase{"fourteen rows never move", 14, 6, 1,
                   {down, pageDown, end, up, pageUp, home, ch('p'), ch('Q'), ch('o')},
                   {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}},
        ComparisonPagingCase{"fifteen rows", 15, 6, 1,
                   {down, down, end, pageUp, end, home, ch('p'), ch('h'), ch('O'), ch('g'), pageDown, pageDown},
                   {1, 2, 2, 2, 1, 2, 1, 2, 1, 2, 1, 2, 2}},
        ComparisonPagingCase{"page down tests 25 rows ahead", 40, 6, 1,
                   {pageDown, pageDown, pageDown, pageDown, pageUp, up, ch('g'), ch('o'), ch('q'), ch('i'), ch('I')},
                   {1, 15, 29, 27, 27, 13, 12, 1, 27, 27, 13, 1}},
        ComparisonPagingCase{"training set", 40, 20, 2, {end, down, pageDown, home}, {1, 7, 7, 7, 1}},
        ComparisonPagingCase{"checking set starts after the training set", 40, 10, 3,
                   {end, pageUp, pageUp, up, home, pageDown, pageDown, down},
                   {11, 27, 13, 11, 11, 11, 25, 27, 27}}),
    test::NamedBySentence{});
// clang-format on

TEST(OutputComparison, EveryAcceptedKeyRedrawsAndEchoesThePageOtherKeysAreIgnored) {
    // With 20 observations the table opens at its top, so Up and Home change nothing on the
    // screen, yet each must redraw and echo the page. The keys x, Left and F1 must do neither.
    Harness h;
    giveNumberedData(*h.ws, 20, 10);
    giveLinearNetwork(*h.ws);
    h.ws->report.echoToPrinter = true;
    h.press({keys::enter, keys::up, keys::ch('x'), keys::left, keys::f(1), keys::home, keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    EXPECT_EQ(count(h.printed, "Obs. #       Actual Output"), 3u);  // the first page, Up, Home
    // Observation 1 has an actual value of 1 and a computed value of 0.5, hence the error of 0.5
    // and 50 percent.
    const std::string firstRow = "   1            1.000000              0.500000       0.500000     50.000\r\n";
    EXPECT_EQ(count(h.printed, firstRow), 3u);
    EXPECT_EQ(count(h.printed, "\r\n  14 "), 3u);
    EXPECT_EQ(count(h.printed, "\r\n  15 "), 0u);
    // Cutting the echo into thirds shows that the three pages are identical and that nothing else
    // was printed between or after them.
    const std::string page = h.printed.substr(0, h.printed.size() / 3);
    EXPECT_EQ(page + page + page, h.printed);
    // The ignored keys must have been consumed as well, not left in the queue.
    EXPECT_EQ(h.keysLeft(), 0u);
}

TEST(OutputComparison, EchoGoesToTheFileAndThePrinterAlike) {
    TempDir dir;
    Harness h;
    giveNumberedData(*h.ws, 20, 10);
    giveLinearNetwork(*h.ws);
    // Binary mode keeps the line ends as they are written, so the file can be compared with the
    // printer's text byte for byte.
    h.ws->report.outputFile.reset(std::fopen(dir.file("out.lst").c_str(), "wb"));
    h.ws->report.echoToPrinter = true;
    h.press({keys::down, keys::down, keys::enter, keys::esc, keys::esc});  // the checking set: 11..20
    ASSERT_TRUE(h.run(runOutputComparison));
    // The file has to be released before it is read, since output may still be in the stream's
    // buffer.
    h.ws->report.outputFile.reset();
    EXPECT_EQ(dir.read("out.lst"), h.printed);
    // Three heading lines and the ten rows 11 to 20. The last heading line is blank, which is why
    // two line ends precede row 11 below.
    EXPECT_EQ(count(h.printed, "\r\n"), 3u + 10u);
    EXPECT_NE(h.printed.find("\r\n\r\n  11 "), std::string::npos);
    EXPECT_NE(h.printed.find("\r\n  20 "), std::string::npos);
}

TEST(OutputComparison, AListingFileThatFailsIsReportedOnceAndTheTableGoesOn) {
    Harness h;
    giveNumberedData(*h.ws, 20, 10);
    giveLinearNetwork(*h.ws);
    h.ws->report.outputFileName = "/dev/full";
    // On Linux /dev/full opens normally but refuses written data with a disk-full error, so the
    // failure appears only when the page is echoed.
    h.ws->report.outputFile.reset(std::fopen("/dev/full", "wb"));
    h.ws->report.echoToPrinter = true;
    h.press({keys::enter, keys::enter, keys::down, keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    // Menu, error box, page from 1, page from 2, menu. A second report would add a wait.
    ASSERT_EQ(h.waits().size(), 5u);
    EXPECT_TRUE(h.wait(1).contains("Cannot write the output file!"));
    EXPECT_EQ(shownObservations(h.wait(2)).front(), 1);
    EXPECT_EQ(shownObservations(h.wait(3)).front(), 2);
    EXPECT_FALSE(h.ws->report.echoToFile());
    // Losing the file does not stop the printer: the page that met the error and the page after
    // Down are both printed.
    EXPECT_EQ(count(h.printed, "Obs. #       Actual Output"), 2u);
}

// A selected range: the typed rows, or Invalid Number! and the same field again.
struct RowRangeCase {
    const char* name;
    std::vector<std::string> firstTries;  // each refused but the last
    // Also judged against the accepted first row: after 5, a 4 is refused although the data has
    // such a row. The same number twice is accepted and gives one row.
    std::vector<std::string> lastTries;
    // The first page only, so the range 1 to 20 lists 1 to 14.
    std::vector<int> shown;
};

class SelectedRange : public testing::TestWithParam<RowRangeCase> {};

TEST_P(SelectedRange, RefusesWhatIsOutsideTheRangeAndAsksAgain) {
    const RowRangeCase& c = GetParam();
    Harness h;
    giveNumberedData(*h.ws, 20, 10);
    giveLinearNetwork(*h.ws);
    h.press({keys::up, keys::enter});
    // Types each try into the current field. The three Dels clear its three columns, so that
    // nothing from an earlier try mixes with the next one.
    auto enterEach = [&](const std::vector<std::string>& tries) {
        for (std::size_t i = 0; i < tries.size(); ++i) {
            h.press({keys::del, keys::del, keys::del}).type(tries[i]).press(keys::enter);
            if (i + 1 < tries.size()) h.press(keys::enter);  // the refusal's press-any-key box
        }
    };
    enterEach(c.firstTries);
    enterEach(c.lastTries);
    h.press({keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));

    std::size_t refusals = 0;
    for (const ScreenShot& s : h.waits()) {
        if (s.text(33, 18, 15) != "Invalid Number!") continue;
        ++refusals;
        EXPECT_EQ(s.attr(33, 18), 0x4F);
        EXPECT_EQ(s.text(37, 17, 7), " Error ");
    }
    // The last try of each list is accepted, hence the 2. Six first tries and one last try give 6
    // + 1 - 2 = 5 refusals.
    EXPECT_EQ(refusals, c.firstTries.size() + c.lastTries.size() - 2);
    // Taken from the end because the number of waits before it depends on how much was typed. The
    // last two waits are the table and the menu, each about to receive its Esc.
    const ScreenShot& table = h.waits()[h.waits().size() - 2];
    EXPECT_EQ(shownObservations(table), c.shown);
    EXPECT_EQ(highlightedEntry(h.waits().back()), 4);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Entries, SelectedRange,
    testing::Values(RowRangeCase{"accepted at once", {"5"}, {"8"}, {5, 6, 7, 8}},
                    RowRangeCase{
                        "both ends of the data", {"1"}, {"20"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
                    RowRangeCase{"one row", {"20"}, {"20"}, {20}},
                    RowRangeCase{"first refused", {"0", "-1", "21", "", "1 2", " 7"}, {"7"}, {7}},
                    RowRangeCase{"last refused", {"5"}, {"4", "21", "0", "", "-5", "6"}, {5, 6}}),
    test::NamedBySentence{});
// clang-format on

TEST(OutputComparison, RangeDialogLayout) {
    Harness h;
    giveNumberedData(*h.ws, 20, 10);
    giveLinearNetwork(*h.ws);
    // Wait 2 is the empty first field, wait 3 follows the typed 3, and wait 4 is the last field
    // with the first one still showing its value.
    h.press({keys::up, keys::enter}).type("3").press(keys::enter).press({keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    const ScreenShot& first = h.wait(2);
    EXPECT_EQ(first.text(34, 15, 14), " Observations ");
    EXPECT_EQ(first.text(28, 16, 5), "First");
    EXPECT_EQ(first.attr(28, 16), 0x02);
    EXPECT_EQ(first.text(34, 16, 3), "   ");
    EXPECT_EQ(first.attr(34, 16), 0x1F);
    EXPECT_EQ(first.attr(37, 16), 0x02);  // three columns wide
    const ScreenShot& last = h.wait(4);
    EXPECT_EQ(last.text(34, 16, 3), "3  ");
    EXPECT_EQ(last.text(45, 16, 4), "Last");
    EXPECT_EQ(last.attr(50, 16), 0x1F);
}

TEST(OutputComparison, EscInEitherFieldReturnsToTheMenuAndAllObservationsStillWorks) {
    for (bool inLast : {false, true}) {
        SCOPED_TRACE(inLast);
        Harness h;
        giveNumberedData(*h.ws, 20, 10);
        giveLinearNetwork(*h.ws);
        h.press({keys::up, keys::enter});
        if (inLast) h.type("9").press(keys::enter);
        h.press(keys::esc);
        // The highlight is still on entry 4 after Esc, so one Down wraps to entry 1.
        h.press({keys::down, keys::enter, keys::esc, keys::esc});
        ASSERT_TRUE(h.run(runOutputComparison));
        // Up, Enter and Esc put the menu at wait 3; typing 9 and Enter adds two waits. The table
        // then comes two waits later, after Down and Enter.
        const std::size_t menu = inLast ? 5 : 3;
        EXPECT_EQ(highlightedEntry(h.wait(menu)), 4);
        EXPECT_FALSE(h.wait(menu).contains("First"));
        // The list starts at 1 even after 9 was entered as the first row, so the abandoned range
        // has no effect.
        EXPECT_EQ(shownObservations(h.wait(menu + 2)),
                  (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}));
    }
}

TEST(OutputComparison, WideValuesPushTheirRowRightButNeverIntoTheNextRow) {
    Harness h;
    h.ws->data = *makeDataSet({{1e30, 1, 0}, {2, 1e12, 0}, {3, 1, 0}}, 2);
    h.ws->dataLoaded = true;
    giveLinearNetwork(*h.ws);
    // The echo prints 1e30 with six decimals, wider than its field. In the text searched for
    // below, the observation number 1 therefore runs straight into the first digit of the value.
    h.ws->report.echoToPrinter = true;
    h.press({keys::enter, keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    const ScreenShot& s = h.wait(1);
    EXPECT_EQ(s.text(tableColumn(2), tableRow(4), 12), "     1 \xB3  10");
    // 1e30 with five decimals takes 37 columns, 12 to 48. The computed value moves to 51 to 64 and
    // the error starts at 67, so column 70 holds its fourth digit.
    EXPECT_EQ(s.text(tableColumn(70), tableRow(4), 1), "0");  // cut at the window's edge
    // Starts at column 1 to show that nothing spilled over from the row above. The computed value
    // takes 19 columns instead of 14.
    EXPECT_EQ(s.text(tableColumn(1), tableRow(5), 46), "      2 \xB3         2.00000  1000000000000.00000");
    EXPECT_EQ(s.text(tableColumn(2), tableRow(6), 8), "     3 \xB3");
    // The echo cuts nothing.
    EXPECT_NE(h.printed.find("   11000000000000000019884624838656.000000"), std::string::npos);
}

TEST(OutputComparison, OverflowingNetworkIsShownAsOverflow) {
    Harness h;
    // The square of 1e200 would be 1e400, beyond the largest double of about 1.8e308, so the
    // computed value becomes infinite. The error and percentage derived from it must read Overflow
    // too.
    h.ws->data = *makeDataSet({{1, 1e200, 0}, {2, 1, 0}}, 1);
    h.ws->dataLoaded = true;
    NodePool squares;
    const NetworkNode* root = squares.create(variableNode(1, 2, {0, 0, 0, 1, 0, 0}));  // X1 * X1
    giveNetwork(*h.ws, std::move(squares), root);
    h.ws->report.echoToPrinter = true;
    h.press({keys::enter, keys::esc, keys::esc});
    ASSERT_TRUE(h.run(runOutputComparison));
    EXPECT_EQ(h.wait(1).text(tableColumn(2), tableRow(4), 66),
              "     1 \xB3         1.00000        Overflow      Overflow    Overflow");
    EXPECT_NE(h.printed.find("   1            1.000000              Overflow       Overflow   Overflow\r\n"),
              std::string::npos);
}

// The echo of a three-level network built from the air quality data, paged
// through two ranges, kept as it was checked by hand.
TEST(OutputComparison, ListingFileMatchesTheGoldenCopy) {
    TempDir dir;
    Harness h;
    loadFixtureData(*h.ws, "airqual.dat", 90);
    h.press(keys::enter);  // Create Network's press-any-key box
    ASSERT_TRUE(h.run(runCreateNetwork));
    // The golden copy belongs to a three-level network, so a different result stops the test here
    // instead of failing later as a text difference.
    ASSERT_EQ(h.ws->network.root->level, 3);
    // Opened only after the network is built, so that the listing holds nothing but comparison
    // pages.
    h.ws->report.outputFile.reset(std::fopen(dir.file("out.lst").c_str(), "wb"));
    // End stops at 98, the top of the last full page: 98 + 13 is 111, the last observation.
    h.press({keys::enter, keys::pageDown, keys::end, keys::esc});                      // 1, 15, 98
    // The menu is still on entry 1, so two Downs reach the checking set. It starts at 91, after
    // the 90 training rows, and has more than 14 rows, so Down can move it to 92.
    h.press({keys::down, keys::down, keys::enter, keys::down, keys::esc, keys::esc});  // 91, 92
    ASSERT_TRUE(h.run(runOutputComparison));
    h.ws->report.outputFile.reset();
    EXPECT_EQ(dir.read("out.lst"), readFile(fixturePath("golden/airqual-compare.lst")));
}

}  // namespace
}  // namespace morvale::test
