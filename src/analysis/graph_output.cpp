/*
 * Charts a network's computed outputs against the actual ones, observation by observation. The
 * network is evaluated first, then every value is turned into a position that grows downwards as a
 * percentage of the largest value, and finally the positions are scaled to pixels. A problem found
 * on the way stops the chart before the picture is touched. Observation arrays are used from index
 * 1, so their element 0 is a filler.
 */
#include "analysis/graph_output.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "analysis/picture_frame.h"
#include "network/evaluator.h"
#include "platform/canvas.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

// Far beyond any screen, and small enough that no sum of two overflows.
constexpr double farCoordinate = 1 << 30;

// Characters of the Y's name above the legend: it stays left of the title bar.
constexpr std::size_t legendNameLength = 20;

// Converting a double outside int's range is undefined, hence the clamp before the cast. NaN
// passes through std::clamp unchanged, so callers must not hand one in; chartValues rejects
// positions that are not finite.
int nearest(double value) { return static_cast<int>(std::round(std::clamp(value, -farCoordinate, farCoordinate))); }

void drawLegend(Canvas& canvas, const OutputChartColours& colours, int left) {
    const LegendRow rows[] = {
        {colours.actual, "Actual          " + std::string(4, '\xC4')},
        {colours.calculated, "Calculated      " + std::string(4, '\xC4')},
        {colours.error, "Error           " + std::string(4, '\xB3')},
        {colours.training, "Training Set No " + std::string(1, '\xB3')},
    };
    drawLegendRows(canvas, rows, left);
}

// The row 8 * h is also the top of the viewport that drawOutputChart sets, and bottom is its lower
// edge. Change them together, or the two numbers no longer stand level with the ends of the plot.
void drawValueLabels(Canvas& canvas, const ChartValues& values, int left, int h, int bottom) {
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::top);
    drawText(canvas, left, 8 * h, realToText(values.maxValue, 10, 10));
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
    drawText(canvas, left, bottom, realToText(values.minValue, 10, 10));
}

// Horizontal grid lines at nearest(k * spacing) for k = 1..count. Spacings
// under a pixel put a line on every row between the first and the last, so
// those rows are drawn once each however large count is.
void drawGridRows(Canvas& canvas, long long count, double spacing, int right) {
    if (count < 1) return;
    if (spacing >= 1) {
        for (long long k = 1; k <= count; ++k) {
            const int y = nearest(static_cast<double>(k) * spacing);
            drawLine(canvas, 1, y, right, y);
        }
        return;
    }
    // With spacing 0.25 and count 399, rows 0 to 100 are drawn once each instead of 399 lines
    // being laid over one another.
    const int last = nearest(static_cast<double>(count) * spacing);
    for (int y = nearest(spacing); y <= last; ++y) drawLine(canvas, 1, y, right, y);
}

void drawPlot(Canvas& canvas, const ChartValues& values, const OutputChartColours& colours, int trainingCount) {
    const int width = canvas.viewport.x2 - canvas.viewport.x1;
    const int height = canvas.viewport.y2 - canvas.viewport.y1;
    const std::size_t n = values.count;
    setColour(canvas, colours.frame);
    drawRectangle(canvas, 0, 0, width, height);

    // Dividing by n + 1 leaves one step free at either side: 9 observations in a width of 500
    // stand at 50, 100 ... 450.
    const double xStep = width / static_cast<double>(n + 1);
    const double yScale = height / (values.positionMax - values.positionMin);
    const auto xOf = [&](auto i) { return nearest(static_cast<double>(i) * xStep); };
    // No offset is subtracted, so position 0 falls on the viewport's top row and larger positions
    // lie lower.
    const auto yOf = [&](double position) { return nearest(position * yScale); };

    setColour(canvas, colours.grid);
    for (std::size_t i = 1; i <= n; ++i) drawLine(canvas, xOf(i), 1, xOf(i), height - 1);
    // Grid lines are 2 positions apart, which is 2 percent of maxValue. For a span of 100
    // positions in 200 pixels, yScale is 2, so 49 lines run from row 4 to row 196; the subtracted
    // one would fall on the frame's bottom edge.
    drawGridRows(canvas, static_cast<long long>(nearest(height / (2 * yScale))) - 1, yScale * 2, width - 1);

    const auto& actual = values.actualPosition;
    const auto& computed = values.computedPosition;
    // Each pass joins observation i - 1 to i, so a single observation gets neither curve nor error
    // bar. The bar at i - 1 is painted again because the previous pass's curves ended on it, and
    // this pass's curves then go on top.
    for (std::size_t i = 2; i <= n; ++i) {
        setColour(canvas, colours.error);
        drawLine(canvas, xOf(i - 1), yOf(computed[i - 1]), xOf(i - 1), yOf(actual[i - 1]));
        drawLine(canvas, xOf(i), yOf(computed[i]), xOf(i), yOf(actual[i]));
        setColour(canvas, colours.actual);
        drawLine(canvas, xOf(i - 1), yOf(actual[i - 1]), xOf(i), yOf(actual[i]));
        setColour(canvas, colours.calculated);
        drawLine(canvas, xOf(i - 1), yOf(computed[i - 1]), xOf(i), yOf(computed[i]));
    }
    setColour(canvas, colours.training);
    // Drawn last, the marker lies over the curves, at the x of the last training observation.
    drawLine(canvas, xOf(trainingCount), 0, xOf(trainingCount), maxY(canvas));
}

}  // namespace

std::string_view chartProblemText(ChartProblem problem) {
    switch (problem) {
    case ChartProblem::none: return "";
    case ChartProblem::notFinite: return "A computed value is too large to be drawn!";
    case ChartProblem::nothingAboveZero: return "No value is above zero: the chart has no scale!";
    case ChartProblem::allEqual: return "All values are equal: the chart has no scale!";
    }
    return "";
}

std::vector<double> computedOutputs(const DataSet& data, const NetworkNode& root) {
    const auto count = static_cast<std::size_t>(std::max<int>(data.observationCount, 0));
    NodeEvaluator evaluator(root);
    // The row buffer is as long as a stored row. Only elements 1..variableCount are refilled for
    // each observation; the others stay 0.
    std::vector<double> row(data.x.stride()), computed(count + 1);
    for (std::size_t i = 1; i <= count; ++i) {
        std::copy_n(data.x[i].begin() + 1, data.variableCount, row.begin() + 1);
        computed[i] = evaluator.evaluate(row);
    }
    return computed;
}

ChartValues chartValues(const DataSet& data, const NetworkNode& root) {
    ChartValues values;
    values.count = static_cast<std::size_t>(std::max<int>(data.observationCount, 0));
    const std::vector<double> computed = computedOutputs(data, root);
    for (std::size_t i = 1; i <= values.count; ++i) {
        const double actual = data.y[i];
        // The loop runs on after a bad value, but the problem stays set and the function returns
        // before the extremes are used for scaling.
        if (!std::isfinite(computed[i]) || !std::isfinite(actual)) values.problem = ChartProblem::notFinite;
        values.minValue = std::min({values.minValue, computed[i], actual});
        values.maxValue = std::max({values.maxValue, computed[i], actual});
    }
    if (values.problem != ChartProblem::none) return values;
    // maxValue is the divisor for every position, so it has to be positive; otherwise the scale
    // would be undefined or turned upside down.
    if (values.maxValue <= 0) {
        values.problem = ChartProblem::nothingAboveZero;
        return values;
    }
    values.computedPosition.resize(values.count + 1);
    values.actualPosition.resize(values.count + 1);
    for (std::size_t i = 1; i <= values.count; ++i) {
        // A value equal to maxValue gets position 0, zero gets 100 and a negative value more than
        // 100. With maxValue 50, 25 becomes 50 and -10 becomes 120.
        values.computedPosition[i] = 100 - 100 * computed[i] / values.maxValue;
        values.actualPosition[i] = 100 - 100 * data.y[i] / values.maxValue;
        for (double position : {values.computedPosition[i], values.actualPosition[i]}) {
            // Finite values can still overflow here: 1e307 times 100 is already infinite.
            if (!std::isfinite(position)) values.problem = ChartProblem::notFinite;
            values.positionMax = std::max(values.positionMax, position);
            values.positionMin = std::min(values.positionMin, position);
        }
    }
    // drawPlot divides by positionMax - positionMin, so a chart without any span must be refused
    // here.
    if (values.problem == ChartProblem::none && values.positionMax <= values.positionMin) {
        values.problem = ChartProblem::allEqual;
    }
    return values;
}

OutputChartColours outputChartColours(int largestColour) {
    if (largestColour == 1) return {1, 1, 1, 1, 1, 0, 1, 0};
    if (largestColour >= 2 && largestColour <= 14) return {1, 2, 3, 1, 1, 0, 1, 0};
    return {14, 11, 10, 12, 13, 8, 7, 1};
}

ChartProblem drawOutputChart(Framebuffer& picture, const DataSet& data, const NetworkNode& root,
                             const std::string& yName) {
    const ChartValues values = chartValues(data, root);
    if (values.problem != ChartProblem::none) return values.problem;
    Canvas canvas(picture);
    const OutputChartColours colours = outputChartColours(largestColour(canvas));
    drawPictureFrame(canvas, colours.frame, colours.title);

    const int h = textHeight("X");
    const int w2 = textWidth("__");
    // The bottom 7 percent stays free: with maxY 479, 34 rows are left out and the plot ends at
    // row 445.
    const int plotBottom = maxY(canvas) - nearest(maxY(canvas) * 0.07);
    drawLegend(canvas, colours, w2);
    setColour(canvas, colours.labels);
    drawValueLabels(canvas, values, w2, h, plotBottom);
    if (!yName.empty()) {
        setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
        drawText(canvas, w2, 2 * h, yName.substr(0, legendNameLength));
    }

    // From here on coordinates count from the viewport's corner, so the legend, value labels and
    // name, placed by screen position, have to be drawn before this call. drawPlot also reads its
    // width and height from the viewport set here.
    setViewport(canvas, nearest(maxX(canvas) * 0.15), 8 * h, maxX(canvas) - nearest(maxX(canvas) * 0.07), plotBottom,
                true);
    clearViewport(canvas);
    drawPlot(canvas, values, colours, data.trainingCount);
    return ChartProblem::none;
}

}  // namespace morvale
