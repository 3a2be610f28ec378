/*
 * Drives the form that computes a network's output from typed variable values and checks it by
 * reading the screen. A test puts a network straight into the workspace, queues keys, runs
 * runComputeOutputValue and then reads the shots the harness took, one at each wait for a key.
 * Shot n of a first run thus shows the screen after n keys, and shot 0 the form as it opens. The
 * helpers turn form cells into field texts and marker positions, so the tests can speak of
 * variables instead of coordinates. The keys have to be queued before the run, and the last one
 * has to end the command for run to give true.
 */
#include <gtest/gtest.h>

#include <string>

#include "analysis/analysis_support.h"
#include "menus/commands.h"
#include "network/evaluator.h"
#include "support/harness.h"

namespace morvale::test {
namespace {

// The form (10, 4)-(71, 22).
constexpr WindowInterior form{10, 4};

// Twelve variables fill the left column from form row 3 down, and the rest start again at row 3 on
// the right: k = 12 is read at (18, 14), k = 13 at (47, 3). The same split is repeated in
// markedVariable.
std::string valueField(const ScreenShot& s, int k) {
    return k <= 12 ? form.text(s, 18, k + 2, 10) : form.text(s, 47, k - 10, 10);
}
std::string output(const ScreenShot& s) { return form.text(s, 47, 16, 10); }
std::string editedVariable(const ScreenShot& s) { return form.text(s, 14, 16, 3); }

// The variable between the arrows, 0 when no arrows are shown.
int markedVariable(const ScreenShot& s) {
    // Two or more pairs of arrows give -1, which matches no variable, so a marker that was drawn
    // anew but not erased at its old place fails the test. Once -1, the result stays -1, as it
    // counts as true.
    int marked = 0;
    for (int k = 1; k <= 24; ++k) {
        const int x = k <= 12 ? 17 : 46;
        const int y = k <= 12 ? k + 2 : k - 10;
        // The arrows stand right before and right after the ten columns of the value: 17 and 28
        // around 18 to 27 on the left, 46 and 57 around 47 to 56 on the right.
        const bool arrows = s.ch(form.column(x), form.row(y)) == 26 && s.ch(form.column(x + 11), form.row(y)) == 27;
        if (arrows) marked = marked ? -1 : k;
    }
    return marked;
}

// Output = a + b * X1 + c * X2 + d * X1 * X1, on variableCount variables and no data.
void giveForm(Workspace& ws, int variableCount, std::array<double, 6> coefficients) {
    NodePool pool;
    const NetworkNode* root = pool.create(variableNode(1, 2, coefficients));
    // The root points into the pool, so the two are handed over together and the node has to keep
    // its address when the pool is moved.
    giveNetwork(ws, std::move(pool), root);
    ws.data.variableCount = static_cast<std::int16_t>(variableCount);
}

// The single wait belongs to the error box, which Enter dismisses. Comparing with the cells of a
// fresh harness shows that the box was taken away and no form was left behind.
TEST(ComputeOutputValue, RefusedWithoutANetwork) {
    Harness h;
    h.press(keys::enter);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    ASSERT_EQ(h.waits().size(), 1u);
    EXPECT_EQ(h.wait(0).text(16, 20, 48), "The Neural Network has not been constructed yet!");
    EXPECT_EQ(h.wait(0).attr(16, 20), 0x4F);
    EXPECT_EQ(h.wait(0).text(37, 19, 7), " Error ");
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
}

// Thirteen variables are the smallest number that puts a field in the right-hand column. The
// constant 2.5 would give an output of 2.500 for zeros, so a blank output field proves that
// nothing was computed yet.
TEST(ComputeOutputValue, FormListsAllNumbersAndAFieldPerVariable) {
    Harness h;
    giveForm(*h.ws, 13, {2.5, 1, 0, 0, 0, 0});
    h.press(keys::esc);
    ASSERT_TRUE(h.run(runComputeOutputValue));
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(s.text(30, 4, 22), " Compute Output Value ");
    EXPECT_EQ(form.text(s, 5, 2, 49), "Variable No     Data         Variable No     Data");
    EXPECT_EQ(form.attr(s, 5, 2), 0x02);
    for (int r = 1; r <= 12; ++r) {
        // Numbers below 10 are padded to two places; those on the right run from 13 to 24 and need
        // no padding.
        EXPECT_EQ(form.text(s, 8, r + 2, 2), (r < 10 ? " " : "") + std::to_string(r));
        EXPECT_EQ(form.text(s, 38, r + 2, 2), std::to_string(r + 12));
        EXPECT_EQ(form.attr(s, 38, r + 2), 0x02);
    }
    for (int k = 1; k <= 13; ++k) {
        EXPECT_EQ(valueField(s, k), "     0.000") << k;
        EXPECT_EQ(form.attr(s, k <= 12 ? 18 : 47, k <= 12 ? k + 2 : k - 10), 0x1F) << k;
    }
    EXPECT_EQ(form.attr(s, 47, 4), 0x02);  // no field for variable 14
    EXPECT_EQ(valueField(s, 14), std::string(10, ' '));
    EXPECT_EQ(markedVariable(s), 1);
    EXPECT_EQ(form.attr(s, 17, 3), 0x0E);
    EXPECT_EQ(form.text(s, 5, 16, 20), "Variable   1   Value");
    EXPECT_EQ(form.attr(s, 5, 16), 0x02);
    EXPECT_EQ(editedVariable(s), "  1");
    EXPECT_EQ(form.attr(s, 14, 16), 0x1F);
    EXPECT_EQ(form.attr(s, 26, 16), 0x1F);
    EXPECT_EQ(form.attr(s, 35, 16), 0x1F);
    // Esc on the first field: no output was ever shown.
    EXPECT_EQ(output(s), std::string(10, ' '));
    EXPECT_EQ(h.waits().size(), 1u);
    EXPECT_EQ(h.screen().console.cells, Harness().screen().console.cells);
    EXPECT_EQ(h.screen().console.cursorShape, CursorShape::hidden);
}

// With a name for each of the network's variables, the form lists and asks
// for them by name, cut to the room there is.
TEST(ComputeOutputValue, NamesInPlaceOfTheNumbers) {
    Harness h;
    giveForm(*h.ws, 13, {2.5, 1, 0, 0, 0, 0});
    h.ws->networkNames.y = "Volume";
    for (int k = 1; k <= 13; ++k) h.ws->networkNames.x.push_back("Girth" + std::to_string(k));
    h.ws->networkNames.x[12] = "Circumference.At.Breast.Height";
    // Up on the first variable wraps to the thirteenth, whose long name is then on the edit line
    // in the second shot.
    h.press({keys::up, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    const ScreenShot& s = h.wait(0);
    EXPECT_EQ(form.text(s, 5, 2, 49), "Variable        Data         Variable        Data");
    // The name has twelve columns from 5 on, so the arrow falls on column 17, where markedVariable
    // looks for it.
    EXPECT_EQ(form.text(s, 5, 3, 23), "Girth1      \x1A     0.000");
    EXPECT_EQ(form.attr(s, 5, 3), 0x02);
    EXPECT_EQ(form.text(s, 5, 14, 11), "Girth12    ");
    EXPECT_EQ(form.text(s, 34, 3, 11), "Circumferen");
    EXPECT_EQ(form.text(s, 34, 4, 11), std::string(11, ' '));  // no fourteenth variable
    EXPECT_EQ(form.text(s, 5, 16, 20), "Girth1         Value");
    EXPECT_EQ(form.attr(s, 5, 16), 0x1F);
    // The edit line has more room than the list: 14 characters of the name are kept here and 11
    // there.
    EXPECT_EQ(form.text(h.wait(1), 5, 16, 15), "Circumference. ");
    EXPECT_EQ(markedVariable(h.wait(1)), 13);

    Harness fewer;  // names of another data set: the numbers stay
    giveForm(*fewer.ws, 3, {2.5, 1, 0, 0, 0, 0});
    fewer.ws->networkNames = {"Volume", {"Girth", "Height"}};
    fewer.press(keys::esc);
    ASSERT_TRUE(fewer.run(runComputeOutputValue));
    EXPECT_EQ(form.text(fewer.wait(0), 5, 16, 20), "Variable   1   Value");
    EXPECT_EQ(form.text(fewer.wait(0), 5, 3, 11), "    1      ");
}

// Enter and Down go forward, Up goes back, and both ends wrap. From 1 the marker goes to 2, 3, 2,
// 1 and, by the third Up, to 13. Tab, PageDown and F3 leave it there, Enter wraps to 1, and two
// more Ups give 13 and 12.
TEST(ComputeOutputValue, KeysThatEndTheFieldMoveTheMarker) {
    Harness h;
    giveForm(*h.ws, 13, {2.5, 1, 0, 0, 0, 0});
    h.press({keys::enter, keys::down, keys::up, keys::up, keys::up, keys::tab, keys::pageDown, keys::f(3), keys::enter,
             keys::up, keys::up, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    const int marked[] = {1, 2, 3, 2, 1, 13, 13, 13, 13, 1, 13, 12};
    for (std::size_t i = 0; i < std::size(marked); ++i) {
        // The marker in the list and the number on the edit line are checked in the same shot, as
        // they have to move together.
        EXPECT_EQ(markedVariable(h.wait(i)), marked[i]) << i;
        EXPECT_EQ(std::stoi(editedVariable(h.wait(i))), marked[i]) << i;
    }
    // The thirteenth variable is first on the right-hand column.
    EXPECT_EQ(h.wait(5).ch(form.column(46), form.row(3)), 26);
    EXPECT_EQ(h.wait(5).ch(form.column(57), form.row(3)), 27);
    // The left column has the same row for variable 1, and its arrow has to be gone.
    EXPECT_EQ(h.wait(5).ch(form.column(17), form.row(3)), ' ');
}

TEST(ComputeOutputValue, EnterOnEveryFieldGivesTheOutputForZeros) {
    Harness h;
    NodePool pool;
    const NetworkNode* low = pool.create(variableNode(1, 3, {0.75, 1, 2, 0, 0, 0}));
    const NetworkNode* high = pool.create(variableNode(2, 3, {-1.5, 1, 0, 0, 1, 0}));
    const NetworkNode* root = pool.create(joinNode(low, high, {0.5, 2, 3, 1, 0, 0.5}));
    InputRow zeros{};
    // Evaluated before the pool is moved into the workspace. With zeros low is 0.75 and high is
    // -1.5, so the terms are 0.5, 2 * 0.75, 3 * -1.5, 0.75 squared and 0.5 * 0.75 * -1.5.
    const double expected = NodeEvaluator(*root).evaluate(zeros);  // 0.5 + 1.5 - 4.5 + 0.5625 - 0.5625
    giveNetwork(*h.ws, std::move(pool), root);
    h.ws->data.variableCount = 3;
    h.press({keys::enter, keys::enter, keys::enter, keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    // Exact comparison is fine here because each term is a binary fraction that a double holds
    // without rounding.
    EXPECT_EQ(expected, -2.5);
    for (std::size_t i = 1; i <= 4; ++i) {
        EXPECT_EQ(output(h.wait(i)), "    -2.500") << i;
        EXPECT_EQ(form.text(h.wait(i), 40, 16, 7), "Output ");
        EXPECT_EQ(form.attr(h.wait(i), 40, 16), 0x0E);
        EXPECT_EQ(form.attr(h.wait(i), 47, 16), 0x1F);
    }
    // Enter on the third and last field goes back to the first instead of leaving the form; only
    // the final Esc ends it.
    const int marked[] = {1, 2, 3, 1, 2};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(markedVariable(h.wait(i)), marked[i]) << i;
}

// The factor 1000 brings out digits that the field hides: 1.23456 is listed as 1.235, and an
// output of 1234.560 instead of 1235.000 shows that the typed value was kept unrounded.
TEST(ComputeOutputValue, TypedValuesAreShownInTenColumnsAndUsedWhole) {
    const struct {
        const char* typed;
        const char* field;
        const char* output;  // 1000 * X1
    } cases[] = {
        {"1.23456", "     1.235", "  1234.560"},
        {"1234.56789", "  1234.568", "1234567.89"},  // 1234567.890 cut to ten characters
        {"-100", "  -100.000", "-100000.00"},
        {"-", "     0.000", "     0.000"},  // not a number: 0
        {".", "     0.000", "     0.000"},
        {"1 2", "     0.000", "     0.000"},
        {"9999999999", "9999999999", "9999999999"},
        {"0.0625", "     0.063", "    62.500"},  // a tie on the screen is rounded away from zero
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Harness h;
        giveForm(*h.ws, 2, {0, 1000, 0, 0, 0, 0});
        h.type(c.typed).press({keys::enter, keys::esc});
        ASSERT_TRUE(h.run(runComputeOutputValue));
        // The last shot is taken after Enter has stored the value and before Esc closes the form.
        EXPECT_EQ(valueField(h.waits().back(), 1), c.field);
        EXPECT_EQ(output(h.waits().back()), c.output);
    }
}

// The output is 1 + X1 + 10 * X2. Typing 5 gives 1 + 5 + 0 = 6, then 2 gives 1 + 5 + 20 = 26. The
// third Enter is pressed on the empty field of variable 1, which has to keep its 5 and not fall
// back to 0.
TEST(ComputeOutputValue, EmptyFieldKeepsTheValueAndStillRecomputes) {
    Harness h;
    giveForm(*h.ws, 2, {1, 1, 10, 0, 0, 0});
    h.type("5").press(keys::enter).type("2").press({keys::enter, keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    EXPECT_EQ(output(h.wait(2)), "     6.000");
    EXPECT_EQ(output(h.wait(4)), "    26.000");
    EXPECT_EQ(output(h.wait(5)), "    26.000");
    EXPECT_EQ(valueField(h.wait(5), 1), "     5.000");
    EXPECT_EQ(valueField(h.wait(5), 2), "     2.000");
}

TEST(ComputeOutputValue, OverflowingOutputIsShownAsOverflow) {
    Harness h;
    // The result is about 1e50, which a double could still hold, so the form's limit has to be
    // lower than that.
    giveForm(*h.ws, 2, {0, 0, 0, 1e30, 0, 0});  // 1e30 * X1 * X1
    h.type("9999999999").press({keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    EXPECT_EQ(output(h.waits().back()), "  Overflow");
}

TEST(ComputeOutputValue, WorksWithoutDataAndEachRunStartsFromZero) {
    Harness h;
    giveForm(*h.ws, 4, {0, 1, 0, 0, 0, 0});
    ASSERT_FALSE(h.ws->dataLoaded);
    h.type("7").press({keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    EXPECT_EQ(output(h.wait(2)), "     7.000");
    // Shots go on counting over both runs: the first run used 0 to 2 for its three keys, so the
    // second one opens at shot 3.
    h.press({keys::enter, keys::esc});
    ASSERT_TRUE(h.run(runComputeOutputValue));
    EXPECT_EQ(valueField(h.wait(3), 1), "     0.000");
    EXPECT_EQ(output(h.wait(4)), "     0.000");
    EXPECT_EQ(valueField(h.wait(4), 4), "     0.000");
    // Four variables give four fields; the place of a fifth stays blank.
    EXPECT_EQ(valueField(h.wait(4), 5), std::string(10, ' '));
}

}  // namespace
}  // namespace morvale::test
