/*
 * Checks the table that pages through the loaded observations, from the prompt for decimals to the
 * limits of scrolling. Most tests fill the data set with loadData, type a number of decimals,
 * press Enter and read the table from the shots the harness takes at each wait for a key. Values
 * follow from their row and variable, so a misplaced cell can be told by its number. The last two
 * tests skip the drawing and call readPagingKey on a DataPage of their own, which holds the top
 * row and the first variable shown.
 */
#include "menus/data_display.h"

#include <gtest/gtest.h>

#include "menus/commands.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// The table window's interior starts at screen column 6, row 4.
constexpr int tableLeft = 6;
// Counts rows of the interior from 1: row 1 has the headings, 2 and 18 the rules, 3 to 17 the
// observations and 19 the key hint. Observation n of the first page is therefore on row n + 2.
int dataRow(int row) { return 3 + row; }

// y[r] = r + 0.5 and x[r][v] = 10 v + r.
void loadData(Workspace& ws, int observations, int variables, int training) {
    DataSet& data = ws.data;
    // Observations and variables are both numbered from 1, so element 0 is left alone. x[1][1] is
    // 11 and x[1][10] is 101, the first value in row 1 with three digits before the point.
    for (int r = 1; r <= observations; ++r) {
        data.y[r] = r + 0.5;
        for (int v = 1; v <= variables; ++v) data.x[r][v] = 10 * v + r;
    }
    data.observationCount = static_cast<std::int16_t>(observations);
    data.variableCount = static_cast<std::int16_t>(variables);
    data.trainingCount = static_cast<std::int16_t>(training);
    ws.dataLoaded = true;
}

// The box takes one key, and the screen afterwards equals that of a fresh harness, so no table or
// prompt was opened behind it.
TEST(DataDisplay, RefusedWithoutData) {
    Harness h;
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runDisplayData));
    ASSERT_EQ(h.waits().size(), 1u);
    EXPECT_EQ(h.wait(0).text(21, 15, 39), "Data has not been read into memory yet!");
    EXPECT_EQ(h.wait(0).attr(21, 15), 0x4F);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
}

// The prompt is the first thing shown. Esc there has to restore the screen and hide the cursor
// again without showing a table.
TEST(DataDisplay, EscAtTheDecimalsPromptEnds) {
    Harness h;
    loadData(*h.ws, 20, 2, 10);
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runDisplayData));
    EXPECT_EQ(h.wait(0).text(27, 11, 27), " Decimal Places to Display ");
    EXPECT_EQ(h.wait(0).attr(34, 12), 0x1F);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
    EXPECT_EQ(h.screen().console.cursorShape, CursorShape::hidden);
}

// An empty entry, text that is no number and 0 all give one decimal. Large entries are held at 11
// decimals, and a negative one switches to the form with an exponent.
TEST(DataDisplay, DecimalsEntry) {
    const struct {
        const char* typed;
        std::string firstY;  // y[1] = 1.5 as shown
    } cases[] = {
        {"", "1.5"}, {"abc", "1.5"}, {"0", "1.5"}, {"3", "1.500"}, {"20", "1.50000000000"}, {"-2", "1.5000000000E+00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Harness h;
        loadData(*h.ws, 20, 2, 10);
        h.type(c.typed).press({keys::enter, keys::esc});
        ASSERT_TRUE(h.run(runDisplayData));
        const ScreenShot& s = h.waits().back();
        // A column is five wider than its number, so the number follows five blanks: 1.500 takes 5
        // + 5 = 10 columns.
        const int width = static_cast<int>(c.firstY.size()) + 5;
        EXPECT_EQ(s.text(tableLeft + 7, dataRow(3), width), std::string(5, ' ') + c.firstY);
        EXPECT_EQ(s.attr(tableLeft + 7, dataRow(3)), 0x1F);
    }
}

// Y starts at offset 7 and takes 9 columns, the bar is at 17, and the first X takes offsets 19 to
// 28. Two columns part the X values, so the next one starts at 31. The attribute checks sit on
// both sides of these edges.
TEST(DataDisplay, PageLayout) {
    Harness h;
    loadData(*h.ws, 40, 3, 2);
    h.type("2").press({keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runDisplayData));
    const ScreenShot& s = h.waits().back();
    EXPECT_EQ(s.text(34, 3, 14), " Data Display ");
    // Y is 9 wide ("1.50" + 5), each X 10 ("11.00" + 5).
    EXPECT_EQ(s.text(tableLeft, dataRow(1), 54),
              "          Y" + std::string(7, ' ') + "      X[1]        X[2]        X[3]  ");
    EXPECT_EQ(s.attr(tableLeft, dataRow(1)), 0x02);
    // The rules are looked at on both ends of the interior, which is 70 columns wide.
    for (int column : {tableLeft, tableLeft + 69}) {
        EXPECT_EQ(s.ch(column, dataRow(2)), 196);
        EXPECT_EQ(s.attr(column, dataRow(2)), 0x0F);
        EXPECT_EQ(s.ch(column, dataRow(18)), 196);
    }
    EXPECT_EQ(s.text(tableLeft, dataRow(3), 55), "   1 \xB3      1.50 \xB3      11.00       21.00       31.00  ");
    EXPECT_EQ(s.attr(tableLeft, dataRow(3)), 0x02);
    EXPECT_EQ(s.attr(tableLeft + 5, dataRow(3)), 0x0F);
    EXPECT_EQ(s.attr(tableLeft + 7, dataRow(3)), 0x1F);
    EXPECT_EQ(s.attr(tableLeft + 16, dataRow(3)), 0x0F);
    EXPECT_EQ(s.attr(tableLeft + 19, dataRow(3)), 0x1F);
    EXPECT_EQ(s.attr(tableLeft + 29, dataRow(3)), 0x0F);
    // The last training observation has this mark in place of its number, so here row 2 shows no
    // 2.
    EXPECT_EQ(s.text(tableLeft, dataRow(4), 4), "  NT");  // trainingCount 2
    // Fifteen observations fill a page, although 40 are loaded.
    EXPECT_EQ(s.text(tableLeft, dataRow(17), 4), "  15");
    EXPECT_EQ(s.text(tableLeft + 9, dataRow(19), 48), "Use arrow keys to page through or <Esc> to quit.");
    EXPECT_EQ(s.attr(tableLeft + 9, dataRow(19)), 0x0E);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
}

TEST(DataDisplay, ColumnsThatFitAndHeadingsFromX10) {
    Harness h;
    loadData(*h.ws, 20, 12, 10);
    h.type("2").press(keys::enter);
    // Eleven steps lead from X[1] to X[12]; the twelfth is there to run into the end. After n of
    // them shot n + 2 starts at variable n + 1, as the first two shots belong to the prompt.
    for (int i = 0; i < 12; ++i) h.press(keys::right);
    h.press({keys::left, keys::esc});
    ASSERT_TRUE(h.run(runDisplayData));
    auto heading = [&](std::size_t wait) { return h.wait(wait).text(tableLeft, dataRow(1), 70); };
    // 9 + 4 * 10 fits in 50, a fifth X column does not.
    EXPECT_EQ(heading(2).substr(18), "      X[1]        X[2]        X[3]        X[4]  " + std::string(4, ' '));
    EXPECT_EQ(heading(3).substr(18, 12), "      X[2]  ");
    // From X[10] on the values are one wider ("101.00"), and so are the headings.
    EXPECT_EQ(heading(10).substr(18, 38), "      X[9]        X[10]        X[11]  ");
    EXPECT_EQ(h.wait(11).text(tableLeft + 19, dataRow(3), 11), "     101.00");  // x[1][10] under X[10]
    EXPECT_EQ(heading(13).substr(18, 19), "      X[12]        ");
    EXPECT_EQ(heading(14).substr(18, 13), "      X[12]  ");  // Right stops at the last variable
    // One Left is enough to get back to X[11]. If the twelfth Right had been counted beyond the
    // end, this step would still show X[12].
    EXPECT_EQ(heading(15).substr(18, 13), "      X[11]  ");
}

// Each name ends where its column's values end, cut to the column's width;
// without a name for every variable the numbers stay.
TEST(DataDisplay, NamesHeadTheColumns) {
    Harness h;
    loadData(*h.ws, 20, 3, 10);
    h.ws->data.names = {"Ozone", {"Solar.R", "Wind.Speed.Mph", "T"}};
    h.type("2").press({keys::enter, keys::right, keys::esc});
    ASSERT_TRUE(h.run(runDisplayData));
    // Wind.Speed.Mph is cut to the ten columns its values have, so it fills them and ends flush
    // with 21.00. Shorter names get blanks in front.
    EXPECT_EQ(h.wait(2).text(tableLeft, dataRow(1), 55), "           Ozone      Solar.R  Wind.Speed           T  ");
    EXPECT_EQ(h.wait(2).text(tableLeft, dataRow(3), 55),
              "   1 \xB3      1.50 \xB3      11.00       21.00       31.00  ");
    EXPECT_EQ(h.wait(2).attr(tableLeft + 11, dataRow(1)), 0x02);
    // After Right the second variable is the first one shown, and its name has to move along with
    // its values.
    EXPECT_EQ(h.wait(3).text(tableLeft, dataRow(1), 41), "           Ozone   Wind.Speed           T");

    Harness unnamed;
    loadData(*unnamed.ws, 20, 3, 10);
    // Two names for three variables are not enough, so even Y goes back to its plain heading.
    unnamed.ws->data.names = {"Ozone", {"Solar.R", "Wind"}};
    unnamed.type("2").press({keys::enter, keys::esc});
    ASSERT_TRUE(unnamed.run(runDisplayData));
    EXPECT_EQ(unnamed.wait(2).text(tableLeft, dataRow(1), 22), "          Y" + std::string(11, ' '));
}

TEST(DataDisplay, WideValues) {
    Harness h;
    DataSet& data = h.ws->data;
    loadData(*h.ws, 20, 3, 10);
    data.y[2] = 12345678.5;                            // wider than its column: pushes its line right
    for (int v = 1; v <= 3; ++v) data.x[3][v] = 1e38;  // 144 columns: twice the window's width
    h.type("1").press({keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runDisplayData));
    const ScreenShot& s = h.waits().back();
    EXPECT_EQ(s.text(tableLeft, dataRow(4), 20), "   2 \xB3 12345678.5 \xB3 ");
    // The overlong line is cut at the window's edge: nothing of it runs on
    // into the next line, which is shorter.
    EXPECT_EQ(s.text(tableLeft, dataRow(6), 51), "   4 \xB3      4.5 \xB3      14.0       24.0       34.0  ");
    EXPECT_EQ(s.text(tableLeft + 51, dataRow(6), 19), std::string(19, ' '));
    // The line with the three huge values still reaches the last column of the window, so it is
    // cut there and not dropped.
    EXPECT_EQ(s.text(tableLeft + 69, dataRow(5), 1), "9");
    EXPECT_EQ(s.text(tableLeft, dataRow(5), 5), "   3 ");

    Harness wideY;
    loadData(*wideY.ws, 20, 3, 10);
    wideY.ws->data.y[1] = 1e30;  // Y and the first X are wider than 50 together: no X column
    // With 11 decimals 1e30 takes 43 characters and its column 48, while the first X needs 14 + 5
    // = 19, together 67.
    wideY.type("11").press({keys::enter, keys::esc});
    ASSERT_TRUE(wideY.run(runDisplayData));
    EXPECT_EQ(wideY.waits().back().row(dataRow(1)).find("X["), std::string::npos);
}

struct DisplayPagingCase {
    int observations;
    int topRow;
    Key key;
    int expectedTop;
};

// With 15 rows to a page, End goes to row 26 of 40, which leaves 26 to 40 on screen, and to row 1
// when all rows fit. Up, Down, PageUp and Home are held within the same bounds: 15 observations
// cannot scroll, 16 can by one row.
TEST(DataDisplay, PagingBounds) {
    const DisplayPagingCase cases[] = {
        {7, 1, keys::end, 1},         {7, 1, keys::pageDown, 1},    {14, 1, keys::end, 1},
        {14, 1, keys::pageDown, 1},   {40, 1, keys::end, 26},       {40, 1, keys::pageDown, 16},
        {40, 13, keys::pageDown, 28}, {40, 14, keys::pageDown, 26}, {40, 26, keys::down, 26},
        {40, 25, keys::down, 26},     {40, 1, keys::up, 1},         {40, 5, keys::up, 4},
        {40, 10, keys::pageUp, 1},    {40, 20, keys::pageUp, 5},    {40, 20, keys::home, 1},
        {40, 20, keys::ch('G'), 1},   {40, 20, keys::ch('O'), 26},  {40, 5, keys::ch('H'), 4},
        {15, 1, keys::down, 1},       {16, 1, keys::down, 2},
    };
    for (const DisplayPagingCase& c : cases) {
        Harness h;
        loadData(*h.ws, c.observations, 3, 6);
        // Neither letter nor digit is a paging key, so both have to be skipped before the key
        // under test is taken.
        h.typeAhead(keys::ch('a')).typeAhead(keys::ch('0')).typeAhead(c.key);
        DataPage page;
        page.topRow = c.topRow;
        page.firstShown = 2;
        ASSERT_TRUE(h.run([&](Workspace& ws) { readPagingKey(ws.screen, ws.data, page); }));
        EXPECT_EQ(page.topRow, c.expectedTop) << c.observations << " " << c.topRow << " " << int(c.key.bytes.back());
        // Home, or a plain G, also goes back to the first variable; the other keys leave the side
        // position at 2.
        EXPECT_EQ(page.firstShown, c.key.bytes.back() == 71 ? 1 : 2);
    }
}

// With three variables the position stays between 1 and 3. M and K share their codes, 77 and 75,
// with the second bytes of Right and Left.
TEST(DataDisplay, SideBounds) {
    const struct {
        int firstShown;
        Key key;
        int expected;
    } cases[] = {{1, keys::left, 1},  {2, keys::left, 1},    {2, keys::right, 3},
                 {3, keys::right, 3}, {3, keys::ch('M'), 3}, {2, keys::ch('K'), 1}};
    for (const auto& c : cases) {
        Harness h;
        loadData(*h.ws, 20, 3, 6);
        h.typeAhead(c.key);
        DataPage page;
        page.firstShown = c.firstShown;
        std::uint8_t key = 0;
        ASSERT_TRUE(h.run([&](Workspace& ws) { key = readPagingKey(ws.screen, ws.data, page); }));
        EXPECT_EQ(page.firstShown, c.expected);
        // The caller gets the last byte of the key, so a plain M and the Right key cannot be told
        // apart by the result.
        EXPECT_EQ(key, c.key.bytes.back());
    }
}

}  // namespace
}  // namespace morvale::test
