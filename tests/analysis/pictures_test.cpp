/*
 * Draws charts and network drawings into framebuffers and examines them by pixel colour and by the
 * texts recorded in them. The default pictures are compared pixel for pixel with those of
 * drawOutputChart and drawNetwork. The other chart kinds are checked by finding a reference line
 * first and then testing on which side of it, or how near to it, the coloured marks lie. Input
 * that cannot be drawn must give a refusal text instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/graph_fixtures.h"
#include "analysis/graph_network.h"
#include "analysis/graph_output.h"
#include "analysis/pictures.h"
#include "platform/graphics_adapter.h"
#include "support/picture.h"

namespace morvale::test {
namespace {

// The plot of a scatter chart starts below the legend and the axis title.
constexpr int plotTop = 64;

const ColumnNames treeNames{"Volume", {"Girth", "Height"}};

// Compares whole recorded strings, so looking for "1" does not match a longer label that contains
// it.
bool hasText(const Framebuffer& picture, const std::string& text) {
    return std::any_of(picture.texts.begin(), picture.texts.end(),
                       [&](const PictureText& t) { return t.text == text; });
}

// Pixels of colour in the plot, below the legend.
int plotPixels(const Framebuffer& picture, int colour) {
    int count = 0;
    for (int y = plotTop; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) count += picture.at(x, y) == colour;
    }
    return count;
}

TEST(Pictures, ByDefaultTheMenusPictures) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    Framebuffer chart = blankFramebuffer(standardGraphicsMode);
    drawOutputChart(chart, *chartData(), *root);
    Framebuffer drawing = blankFramebuffer(standardGraphicsMode);
    drawNetwork(drawing, *root, 2);
    // A network without names keeps its numbers when names are asked for.
    for (const PictureLabels labels : {PictureLabels::numbers, PictureLabels::names}) {
        EXPECT_EQ(chartPicture(*chartData(), *root, ChartKind::series, labels, {}).framebuffer.pixels, chart.pixels);
        EXPECT_EQ(networkPicture(*root, 2, labels, {}).framebuffer.pixels, drawing.pixels);
    }
    // Names are supplied here but numbers are asked for, so the names must leave no trace in the
    // pixels.
    EXPECT_EQ(
        chartPicture(*chartData(), *root, ChartKind::series, PictureLabels::numbers, treeNames).framebuffer.pixels,
        chart.pixels);
}

TEST(Pictures, NamesLabelTheInputsAndTheOutput) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    const Framebuffer drawing = networkPicture(*root, 2, PictureLabels::names, treeNames).framebuffer;
    for (const char* name : {"Girth", "Height", "Volume"}) EXPECT_TRUE(hasText(drawing, name)) << name;
    // The names replace the default labels "1" and "Y" rather than standing beside them.
    EXPECT_FALSE(hasText(drawing, "1"));
    EXPECT_FALSE(hasText(drawing, "Y"));
    // A chart may place the output's name within a longer text, so this searches inside each text
    // where hasText would demand an exact match.
    for (const ChartKind kind : {ChartKind::series, ChartKind::scatter}) {
        const Framebuffer chart = chartPicture(*chartData(), *root, kind, PictureLabels::names, treeNames).framebuffer;
        EXPECT_TRUE(std::any_of(chart.texts.begin(), chart.texts.end(),
                                [](const PictureText& t) { return t.text.find("Volume") != std::string::npos; }));
    }
}

TEST(Pictures, TooManyInputsAreRefusedWithTheReason) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    // An empty refusal means that the picture was drawn. 58 variables still fit and 60 do not, so
    // the limit lies between these two.
    EXPECT_FALSE(networkPicture(*root, 58, PictureLabels::numbers, {}).refusal);
    EXPECT_EQ(networkPicture(*root, 60, PictureLabels::numbers, {}).refusal,
              "cannot be drawn: the labels of its 60 X variables would run into each other in the picture");
}

TEST(Pictures, ScatterMarksTrainingAndCheckingRowsApart) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    const Framebuffer scatter =
        chartPicture(*chartData(), *root, ChartKind::scatter, PictureLabels::numbers, {}).framebuffer;
    // Two crosses of 9 pixels for the training rows, two squares of 16 for the checking rows.
    EXPECT_EQ(plotPixels(scatter, lightRed), 2 * 9);
    EXPECT_EQ(plotPixels(scatter, lightCyan), 2 * 16);
    EXPECT_GT(plotPixels(scatter, lightMagenta), 300) << "the line of equality crosses the plot";
}

TEST(Pictures, ResidualsOfAPerfectFitLieOnTheZeroLine) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    // Y is x1, which the network passes through; the computed values differ.
    const auto data = makeDataSet({{1, 1, 0}, {4, 4, 0}, {2, 2, 0}, {7, 7, 0}}, 2);
    const Framebuffer residuals =
        chartPicture(*data, *root, ChartKind::residuals, PictureLabels::numbers, {}).framebuffer;
    // The zero line is taken as the first row below the legend with more than 100 pixels of its
    // colour, so short runs of that colour do not count. The value -1 means not found yet and also
    // ends the search once it is replaced.
    int zeroRow = -1;
    for (int y = plotTop; y < residuals.height && zeroRow < 0; ++y) {
        int line = 0;
        for (int x = 0; x < residuals.width; ++x) line += residuals.at(x, y) == lightMagenta;
        if (line > 100) zeroRow = y;
    }
    ASSERT_GT(zeroRow, 0);
    for (int y = plotTop; y < residuals.height; ++y) {
        for (int x = 0; x < residuals.width; ++x) {
            const int colour = residuals.at(x, y);
            if (colour == lightRed || colour == lightCyan) {
                // Marks are centred on their value and reach two rows up and down, hence the
                // tolerance of 2 for residuals of exactly 0.
                EXPECT_LE(std::abs(y - zeroRow), 2) << x << "," << y;
            }
        }
    }
}

TEST(Pictures, TheForecastCarriesOnFromTheSeriesEnd) {
    const std::vector<double> series{1, 3, 2, 4}, forecast{5, 3};
    const Framebuffer chart = forecastPicture(series, forecast, PictureLabels::numbers, {}).framebuffer;
    // The end of the series is one vertical line; the series lies left of it, the forecast right.
    int endX = -1;
    // A column counts as the end line only if it is red at two heights 99 pixels apart, which a
    // small red detail would not satisfy.
    for (int x = 0; x < chart.width && endX < 0; ++x) {
        if (chart.at(x, plotTop + 1) == lightRed && chart.at(x, plotTop + 100) == lightRed) endX = x;
    }
    ASSERT_GT(endX, 0);
    for (int y = plotTop; y < chart.height; ++y) {
        for (int x = 0; x < chart.width; ++x) {
            const int colour = chart.at(x, y);
            if (colour == lightCyan) {
                // Both comparisons admit endX itself, because the two curves may touch the line
                // where one ends and the other carries on.
                EXPECT_LE(x, endX) << "series at " << x << "," << y;
            } else if (colour == lightGreen) {
                EXPECT_GE(x, endX) << "forecast at " << x << "," << y;
            }
        }
    }
    // Without these minimum counts the loop above would also pass on a chart that has no curves.
    EXPECT_GT(plotPixels(chart, lightCyan), 100);
    EXPECT_GT(plotPixels(chart, lightGreen), 50);
    // A NaN in the forecast is refused with the same text as a value that is too large.
    EXPECT_EQ(forecastPicture(series, std::vector<double>{std::nan("")}, PictureLabels::numbers, {}).refusal,
              "A computed value is too large to be drawn!");
}

TEST(Pictures, ValuesWithoutAScaleAreRefused) {
    Network network;
    const NetworkNode* root = installPassThrough(network);
    const double huge = std::numeric_limits<double>::infinity();
    // The rows hold Y, X1 and X2, and the network passes X1 through. In the second residuals row
    // set Y is 1 and 5 while both computed values are 3: the residuals differ, but the axis of
    // computed values has no extent, so the chart is refused.
    const struct {
        const char* name;
        std::vector<Observation> rows;
        ChartKind kind;
        const char* refusal;
    } cases[] = {
        {"scatter of one value",
         {{3, 3, 0}, {3, 3, 0}},
         ChartKind::scatter,
         "All values are equal: the chart has no scale!"},
        {"residuals of one computed value",
         {{1, 3, 0}, {5, 3, 0}},
         ChartKind::residuals,
         "All values are equal: the chart has no scale!"},
        {"an infinite value",
         {{1, huge, 0}, {5, 3, 0}},
         ChartKind::scatter,
         "A computed value is too large to be drawn!"},
        {"nothing above zero",
         {{-1, -1, 0}, {-5, -3, 0}},
         ChartKind::series,
         "No value is above zero: the chart has no scale!"},
    };
    for (const auto& c : cases) {
        const Picture picture = chartPicture(*makeDataSet(c.rows, 1), *root, c.kind, PictureLabels::numbers, {});
        EXPECT_EQ(picture.refusal, c.refusal) << c.name;
    }
}

}  // namespace
}  // namespace morvale::test
