#include <gtest/gtest.h>

#include "analysis/graph_fixtures.h"
#include "analysis/graph_output.h"
#include "menus/commands.h"
#include "platform/graphics_adapter.h"
#include "support/harness.h"
#include "support/picture.h"

namespace morvale::test {
namespace {

using namespace keys;

// The plot area of a 640 x 480 chart: viewport (96, 64)-(594, 445).
constexpr int plotLeft = 96, plotTop = 64;
// x of observations 1..4 (step 498 / 5) and y of the positions (scale 381 / 100), in the plot.
constexpr int x1 = 100, x2 = 199;
constexpr int yOf0 = 0, yOf20 = 76;

Framebuffer drawnChart(GraphicsMode mode = standardGraphicsMode) {
    Framebuffer picture = blankFramebuffer(mode);
    Network network;
    const NetworkNode* root = installPassThrough(network);
    EXPECT_EQ(drawOutputChart(picture, *chartData(), *root), ChartProblem::none);
    return picture;
}

TEST(ChartValues, PositionsArePercentagesBelowTheLargestValue) {
    Network network;
    const ChartValues values = chartValues(*chartData(), *installPassThrough(network));
    EXPECT_EQ(values.problem, ChartProblem::none);
    EXPECT_EQ(values.maxValue, 10);
    EXPECT_EQ(values.minValue, 0);
    EXPECT_EQ(values.positionMax, 100);
    EXPECT_EQ(values.positionMin, 0);
    EXPECT_EQ((std::vector<double>(values.actualPosition.begin() + 1, values.actualPosition.begin() + 5)),
              (std::vector<double>{0, 50, 20, 80}));
    EXPECT_EQ((std::vector<double>(values.computedPosition.begin() + 1, values.computedPosition.begin() + 5)),
              (std::vector<double>{20, 50, 40, 100}));
}

TEST(ChartValues, ExtremesFollowTheirStartValues) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    // All above 9999: the minimum label stays 9999, the scale still runs to the smallest value.
    const ChartValues high = chartValues(*makeDataSet({{20000, 12000, 0}, {15000, 30000, 0}}, 1), *root);
    EXPECT_EQ(high.minValue, 9999.0);
    EXPECT_EQ(high.maxValue, 30000);
    EXPECT_EQ(high.positionMax, 60);
    // A negative value lies below zero: its position exceeds 100.
    const ChartValues negative = chartValues(*makeDataSet({{4, -2, 0}, {1, 3, 0}}, 1), *root);
    EXPECT_EQ(negative.computedPosition[1], 150);
    EXPECT_EQ(negative.positionMax, 150);
}

TEST(ChartValues, UndefinedScalesAreNamed) {
    NodePool pool;
    const NetworkNode* square = pool.create(variableNode(1, 2, {0, 0, 0, 1e300, 0, 0}));
    Network network;
    const NetworkNode* pass = installPassThrough(network);
    const struct {
        std::vector<Observation> rows;
        const NetworkNode* root;
        ChartProblem problem;
    } cases[] = {
        {{{0, 0, 0}, {0, 0, 0}}, pass, ChartProblem::nothingAboveZero},
        {{{-1, -3, 0}, {-2, 0, 0}}, pass, ChartProblem::nothingAboveZero},
        {{{2.5, 2.5, 0}, {2.5, 2.5, 0}, {2.5, 2.5, 0}}, pass, ChartProblem::allEqual},
        {{{1, 1e10, 0}, {2, 3, 0}}, square, ChartProblem::notFinite},
        {{{1, 1e306, 0}, {2, 3, 0}}, pass, ChartProblem::none},
        {{{1, 1e307, 0}, {2, -1e307, 0}}, pass, ChartProblem::notFinite},  // 100 x value overflows
        {{{3, 1, 0}, {3, 3, 0}}, pass, ChartProblem::none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.front()[1]);
        EXPECT_EQ(chartValues(*makeDataSet(c.rows, 1), *c.root).problem, c.problem);
        Framebuffer picture = blankFramebuffer(standardGraphicsMode);
        EXPECT_EQ(drawOutputChart(picture, *makeDataSet(c.rows, 1), *c.root), c.problem);
        if (c.problem != ChartProblem::none) {
            EXPECT_EQ(countPixels(picture, 0), 640 * 480);
        }
        EXPECT_EQ(chartProblemText(c.problem).empty(), c.problem == ChartProblem::none);
    }
}

TEST(ChartColours, FollowTheLargestColour) {
    const struct {
        int largest;
        std::array<int, 8> roles;  // labels, actual, calculated, training, error, grid, frame, title
    } cases[] = {
        {1, {1, 1, 1, 1, 1, 0, 1, 0}},        {2, {1, 2, 3, 1, 1, 0, 1, 0}},       {3, {1, 2, 3, 1, 1, 0, 1, 0}},
        {14, {1, 2, 3, 1, 1, 0, 1, 0}},       {15, {14, 11, 10, 12, 13, 8, 7, 1}}, {0, {14, 11, 10, 12, 13, 8, 7, 1}},
        {255, {14, 11, 10, 12, 13, 8, 7, 1}},
    };
    for (const auto& c : cases) {
        const OutputChartColours r = outputChartColours(c.largest);
        EXPECT_EQ((std::array{r.labels, r.actual, r.calculated, r.training, r.error, r.grid, r.frame, r.title}),
                  c.roles)
            << c.largest;
    }
}

TEST(OutputChart, FrameTitleLegendAndLabelsSitWhereTheGeometryPutsThem) {
    const Framebuffer picture = drawnChart();
    // The two frame rectangles, 4 and 7 pixels inside the edges.
    for (const auto& [x, y] : {std::pair{4, 240}, {635, 240}, {320, 475}, {7, 300}, {632, 300}, {320, 472}}) {
        EXPECT_EQ(picture.at(x, y), grey) << x << "," << y;
    }
    EXPECT_EQ(picture.at(5, 240), 0);
    EXPECT_EQ(picture.at(3, 240), 0);
    // The title bar: columns 179..459 (319 -+ 140), rows 0..11, with the title centred on it.
    EXPECT_EQ(picture.at(179, 0), grey);
    EXPECT_EQ(picture.at(459, 11), grey);
    EXPECT_EQ(picture.at(178, 0), 0);
    EXPECT_EQ(picture.at(460, 0), 0);
    EXPECT_EQ(picture.at(300, 12), 0);
    expectText(picture, 179, 2, " MORVALE - A Neural Network System ", 1, grey);
    // The legend: left at w2 = 16, bottoms at 3h+1 .. 6h+4.
    expectText(picture, 16, 18, "Actual          \xC4\xC4\xC4\xC4", lightCyan, 0);
    expectText(picture, 16, 27, "Calculated      \xC4\xC4\xC4\xC4", 10, 0);
    expectText(picture, 16, 36, "Error           \xB3\xB3\xB3\xB3", lightMagenta, 0);
    expectText(picture, 16, 45, "Training Set No \xB3", lightRed, 0);
    // The labels; what reaches into the plot area is cleared with it.
    expectText(picture, 16, 64, "10.0000000", yellow, 0);
    expectText(picture, 16, 438, "0.00000000", yellow, 0);
    for (int y = 65; y < 72; ++y) EXPECT_NE(picture.at(100, y), yellow);
}

TEST(OutputChart, PlotHasItsFrameGridCurvesErrorBarsAndTrainingLine) {
    const Framebuffer picture = drawnChart();
    const auto at = [&](int x, int y) { return picture.at(plotLeft + x, plotTop + y); };
    EXPECT_EQ(at(0, 200), grey);  // the viewport's frame
    EXPECT_EQ(at(498, 200), grey);
    EXPECT_EQ(at(250, 381), grey);
    EXPECT_EQ(picture.at(plotLeft - 1, 200), 0);
    EXPECT_EQ(at(x1, 300), darkGrey);  // vertical grid line of observation 1
    EXPECT_EQ(at(50, 8), darkGrey);    // first horizontal grid line: nearest(1 x 3.81 x 2)
    EXPECT_EQ(at(50, 373), darkGrey);  // the 49th: nearest(49 x 7.62)
    EXPECT_EQ(at(50, 7), 0);
    EXPECT_EQ(at(50, 9), 0);
    // Observation 1's error bar from computed (20 %) to actual (0 %) on top of the grid.
    for (int y = yOf0 + 1; y < yOf20; ++y) ASSERT_EQ(at(x1, y), lightMagenta) << y;
    EXPECT_EQ(at(x1, yOf20 + 1), darkGrey);
    // The actual curve from (100, 0) to (199, 191) passes x 149 at y 95.
    EXPECT_EQ(at(149, 95), lightCyan);
    // The computed curve from (100, 76) to (199, 191) at its middle x.
    EXPECT_EQ(at(150, 134), 10);
    // The training line at x(2), the height of the plot and no further.
    for (int y = 0; y <= 381; ++y) ASSERT_EQ(at(x2, y), lightRed) << y;
    EXPECT_EQ(picture.at(plotLeft + x2, plotTop - 1), 0);
    EXPECT_EQ(picture.at(plotLeft + x2, plotTop + 382), 0);
}

TEST(OutputChart, FewerColoursUseTheirOwnRoles) {
    const Framebuffer four = drawnChart({640, 480, 3});
    EXPECT_EQ(four.at(plotLeft + 149, plotTop + 95), 2);
    EXPECT_EQ(four.at(plotLeft + 150, plotTop + 134), 3);
    EXPECT_EQ(four.at(plotLeft + x2, plotTop + 300), 1);
    EXPECT_EQ(four.at(plotLeft + x1, plotTop + 300), 0);  // the grid in colour 0

    // Two colours: everything in 1, the grid invisible, the title 0 on a bar of 1.
    const Framebuffer two = drawnChart(smallGraphicsMode);
    EXPECT_EQ(countPixels(two, 0) + countPixels(two, 1), 640 * 200);
    expectText(two, 179, 2, " MORVALE - A Neural Network System ", 0, 1);
    EXPECT_EQ(two.at(4, 100), 1);
    EXPECT_EQ(two.at(plotLeft, 100), 1);  // the plot's frame
}

}  // namespace
}  // namespace morvale::test
