/*
 * Draws the observations as marks over the computed output, with either the actual output or the
 * residual upwards. The marks are computed first and the axes derived from them; if these give no
 * scale, the problem is returned before the picture is touched. Otherwise the frame, legend and
 * axis labels are drawn, then the plot area is started and the marks go into it. Training and
 * checking observations differ in shape and colour, and a reference line shows where a perfect fit
 * would lie.
 */
#include "analysis/scatter_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/chart_axes.h"
#include "analysis/picture_frame.h"
#include "platform/canvas.h"

namespace morvale {

namespace {

constexpr int markArm = 2;              // pixels from a mark's middle to its edge
constexpr std::size_t nameLength = 20;  // of the Y's name in the titles

// The observations as marks: x computed, y actual or the residual.
struct Marks {
    std::vector<double> x, y;  // [i], i = 1..count
    std::size_t count = 0;
};

// Element 0 of both vectors is unused, so that an index is the observation's number; count is
// therefore one less than the size. The residual is actual minus computed, so a mark above zero
// means the network came out too low.
Marks marksOf(const DataSet& data, const NetworkNode& root, ScatterKind kind) {
    Marks marks;
    marks.x = computedOutputs(data, root);
    marks.count = marks.x.size() - 1;
    marks.y.resize(marks.x.size());
    for (std::size_t i = 1; i <= marks.count; ++i) {
        marks.y[i] = kind == ScatterKind::actualAgainstComputed ? data.y[i] : data.y[i] - marks.x[i];
    }
    return marks;
}

struct Axes {
    Range x, y;
    ChartProblem problem = ChartProblem::none;
};

// Actual and computed share one scale, so that equality is the diagonal;
// residuals spread evenly above and below zero.
Axes axesOf(const Marks& marks, ScatterKind kind) {
    // Copies without the unused element 0, which would otherwise stretch the ranges.
    const std::vector<double> xs(marks.x.begin() + 1, marks.x.end()), ys(marks.y.begin() + 1, marks.y.end());
    const auto finite = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double value) { return std::isfinite(value); });
    };
    // Must precede the search for extremes: comparisons with NaN are false, which would leave
    // minmax_element without a valid order.
    if (!finite(xs) || !finite(ys)) return {{}, {}, ChartProblem::notFinite};
    const auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.end());
    const auto [yLow, yHigh] = std::minmax_element(ys.begin(), ys.end());
    if (kind == ScatterKind::actualAgainstComputed) {
        // With actual values from 2 to 8 and computed ones from 3 to 9, both axes run from 2 to 9.
        const double low = std::min(*xLow, *yLow), high = std::max(*xHigh, *yHigh);
        if (!(high > low)) return {{}, {}, ChartProblem::allEqual};
        return {{low, high}, {low, high}};
    }
    // Only the computed values need a spread here; equal residuals are handled below.
    if (!(*xHigh > *xLow)) return {{}, {}, ChartProblem::allEqual};
    // Residuals from -3 to 1 give an axis from -3 to 3. When all are 0 the axis becomes -1 to 1,
    // so that its range is not empty.
    const double spread = std::max(std::abs(*yLow), std::abs(*yHigh));
    const double half = spread > 0 ? spread : 1.0;
    return {{*xLow, *xHigh}, {-half, half}};
}

void drawPlus(Canvas& canvas, int x, int y) {
    drawLine(canvas, x - markArm, y, x + markArm, y);
    drawLine(canvas, x, y - markArm, x, y + markArm);
}

// Takes the same parameters as drawPlus, which lets drawMarks choose between the two by a
// conditional expression.
void drawSquare(Canvas& canvas, int x, int y) {
    drawRectangle(canvas, x - markArm, y - markArm, x + markArm, y + markArm);
}

void drawLegend(Canvas& canvas, const OutputChartColours& colours, ScatterKind kind, int left, int h) {
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
    // 17 characters in, to the right of the longest label of 12, so that the sample marks stand in
    // one column.
    const int markX = left + textWidth(std::string(17, ' '));
    setColour(canvas, colours.training);
    drawText(canvas, left, 3 * h + 1, "Training Set");
    // Text is placed by its bottom edge and a mark by its middle, so the mark is raised by half
    // the text height.
    drawPlus(canvas, markX, 3 * h + 1 - h / 2);
    setColour(canvas, colours.actual);
    drawText(canvas, left, 4 * h + 2, "Checking Set");
    drawSquare(canvas, markX, 4 * h + 2 - h / 2);
    setColour(canvas, colours.error);
    const std::string line = kind == ScatterKind::actualAgainstComputed ? "Equality" : "Zero";
    // Padding the word to 16 characters starts the line sample at the same place for either kind:
    // Equality gets 8 spaces, Zero gets 12.
    drawText(canvas, left, 5 * h + 3, line + std::string(16 - line.size(), ' ') + std::string(4, '\xC4'));
}

void drawMarks(Canvas& canvas, const PlotScale& plot, const Marks& marks, const OutputChartColours& colours,
               ScatterKind kind, int trainingCount) {
    // The reference line is drawn before the marks, so that marks on it stay visible.
    setColour(canvas, colours.error);
    if (kind == ScatterKind::actualAgainstComputed) {
        // Beyond the values, to the frame: the plot's margin is the same on both axes.
        const double margin = plot.x.high - plot.x.low;
        // For a range from 2 to 9 the margin is 7 and the line runs from (-5, -5) to (16, 16); x
        // equals y at both ends, so it remains the line of equality.
        const double low = plot.x.low - margin, high = plot.x.high + margin;
        drawLine(canvas, plot.xOf(low), plot.yOf(low), plot.xOf(high), plot.yOf(high));
    } else {
        drawLine(canvas, 1, plot.yOf(0), plot.width - 1, plot.yOf(0));
    }
    for (std::size_t i = 1; i <= marks.count; ++i) {
        // The first trainingCount observations are the training set. A negative count is raised to
        // 0 before the cast, which would otherwise turn it into a huge number and mark every
        // observation as training.
        const bool training = i <= static_cast<std::size_t>(std::max(trainingCount, 0));
        setColour(canvas, training ? colours.training : colours.actual);
        (training ? drawPlus : drawSquare)(canvas, plot.xOf(marks.x[i]), plot.yOf(marks.y[i]));
    }
}

}  // namespace

ChartProblem drawScatterChart(Framebuffer& picture, const DataSet& data, const NetworkNode& root, ScatterKind kind,
                              const std::string& yName) {
    const Marks marks = marksOf(data, root, kind);
    // Leaves before axesOf, which dereferences the extremes and so needs at least one observation.
    if (marks.count == 0) return ChartProblem::allEqual;
    const Axes axes = axesOf(marks, kind);
    if (axes.problem != ChartProblem::none) return axes.problem;
    Canvas canvas(picture);
    const OutputChartColours colours = outputChartColours(largestColour(canvas));
    drawPictureFrame(canvas, colours.frame, colours.title);
    const PlotBox box = plotBox(canvas);
    // The scale has the size of the box, not of the canvas, so drawMarks works in coordinates
    // within the box. startPlot therefore has to come before drawMarks, and after the legend,
    // which uses canvas coordinates.
    const PlotScale scale{axes.x, axes.y, box.right - box.left, box.bottom - box.top};
    // A long name is cut to its first 20 bytes for the axis titles.
    const std::string y = yName.empty() ? "Y" : yName.substr(0, nameLength);
    drawLegend(canvas, colours, kind, textWidth("__"), textHeight("X"));
    setColour(canvas, colours.labels);
    drawAxisLabels(canvas, box, scale, kind == ScatterKind::actualAgainstComputed ? "Actual " + y : "Residual",
                   "Computed " + y);
    startPlot(canvas, box, colours.frame);
    drawMarks(canvas, scale, marks, colours, kind, data.trainingCount);
    return ChartProblem::none;
}

}  // namespace morvale
