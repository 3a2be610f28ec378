#include "analysis/scatter_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/picture_frame.h"
#include "platform/canvas.h"
#include "platform/numtext.h"

namespace morvale {

namespace {

constexpr int markArm = 2;              // pixels from a mark's middle to its edge
constexpr double rangeMargin = 0.05;    // of the range, on either side, so no mark sits on the frame
constexpr int labelDecimals = 4;        // enough to tell the axis ends apart
constexpr std::size_t nameLength = 20;  // of the Y's name in the titles
constexpr int labelGap = 4;             // pixels between the plot and a label under it

int nearest(double value) { return static_cast<int>(std::lround(value)); }

struct Range {
    double low, high;
    double fraction(double value) const { return (value - low) / (high - low); }
};

Range widened(double low, double high) {
    const double margin = (high - low) * rangeMargin;
    return {low - margin, high + margin};
}

// The observations as marks: x computed, y actual or the residual.
struct Marks {
    std::vector<double> x, y;  // [i], i = 1..count
    std::size_t count = 0;
};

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
    const auto all = [&](const std::vector<double>& v) { return std::vector<double>(v.begin() + 1, v.end()); };
    const std::vector<double> xs = all(marks.x), ys = all(marks.y);
    if (!std::all_of(xs.begin(), xs.end(), [](double v) { return std::isfinite(v); }) ||
        !std::all_of(ys.begin(), ys.end(), [](double v) { return std::isfinite(v); })) {
        return {{}, {}, ChartProblem::notFinite};
    }
    const auto [xLow, xHigh] = std::minmax_element(xs.begin(), xs.end());
    const auto [yLow, yHigh] = std::minmax_element(ys.begin(), ys.end());
    if (kind == ScatterKind::actualAgainstComputed) {
        const double low = std::min(*xLow, *yLow), high = std::max(*xHigh, *yHigh);
        if (!(high > low)) return {{}, {}, ChartProblem::allEqual};
        return {widened(low, high), widened(low, high)};
    }
    if (!(*xHigh > *xLow)) return {{}, {}, ChartProblem::allEqual};
    const double spread = std::max(std::abs(*yLow), std::abs(*yHigh));
    const double half = spread > 0 ? spread : 1.0;
    return {widened(*xLow, *xHigh), widened(-half, half)};
}

struct Plot {
    Canvas& canvas;
    const Axes& axes;
    int width, height;  // the right and bottom edge, relative to the viewport
    int xOf(double value) const { return nearest(axes.x.fraction(value) * width); }
    int yOf(double value) const { return nearest((1 - axes.y.fraction(value)) * height); }
};

void drawPlus(Canvas& canvas, int x, int y) {
    drawLine(canvas, x - markArm, y, x + markArm, y);
    drawLine(canvas, x, y - markArm, x, y + markArm);
}

void drawSquare(Canvas& canvas, int x, int y) {
    drawRectangle(canvas, x - markArm, y - markArm, x + markArm, y + markArm);
}

std::string shortName(const std::string& name) { return name.empty() ? "Y" : name.substr(0, nameLength); }

void drawLegend(Canvas& canvas, const OutputChartColours& colours, ScatterKind kind, int left, int h) {
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
    const int markX = left + textWidth(std::string(17, ' '));
    setColour(canvas, colours.training);
    drawText(canvas, left, 3 * h + 1, "Training Set");
    drawPlus(canvas, markX, 3 * h + 1 - h / 2);
    setColour(canvas, colours.actual);
    drawText(canvas, left, 4 * h + 2, "Checking Set");
    drawSquare(canvas, markX, 4 * h + 2 - h / 2);
    setColour(canvas, colours.error);
    const std::string line = kind == ScatterKind::actualAgainstComputed ? "Equality" : "Zero";
    drawText(canvas, left, 5 * h + 3, line + std::string(16 - line.size(), ' ') + std::string(4, '\xC4'));
}

// The y axis's ends at the left, the x axis's under the plot, and what each axis shows.
void drawAxisLabels(Canvas& canvas, const Axes& axes, ScatterKind kind, const std::string& y, int h, int plotLeft,
                    int plotRight, int plotBottom) {
    const int left = textWidth("__");
    const auto text = [](double value) { return realToText(value, 10, labelDecimals); };
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::top);
    drawText(canvas, left, 7 * h, kind == ScatterKind::actualAgainstComputed ? "Actual " + y : "Residual");
    drawText(canvas, left, 8 * h + labelGap, text(axes.y.high));
    drawText(canvas, plotLeft, plotBottom + labelGap, text(axes.x.low));
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::bottom);
    drawText(canvas, left, plotBottom, text(axes.y.low));
    const std::string highX = text(axes.x.high);
    setTextJustification(canvas, HorizontalJustification::left, VerticalJustification::top);
    drawText(canvas, plotRight - textWidth(highX), plotBottom + labelGap, highX);
    setTextJustification(canvas, HorizontalJustification::centre, VerticalJustification::top);
    drawText(canvas, (plotLeft + plotRight) / 2, plotBottom + labelGap, "Computed " + y);
}

void drawMarks(const Plot& plot, const Marks& marks, const OutputChartColours& colours, ScatterKind kind,
               int trainingCount) {
    Canvas& canvas = plot.canvas;
    setColour(canvas, colours.frame);
    drawRectangle(canvas, 0, 0, plot.width, plot.height);
    setColour(canvas, colours.error);
    if (kind == ScatterKind::actualAgainstComputed) {
        const double low = std::max(plot.axes.x.low, plot.axes.y.low);
        const double high = std::min(plot.axes.x.high, plot.axes.y.high);
        drawLine(canvas, plot.xOf(low), plot.yOf(low), plot.xOf(high), plot.yOf(high));
    } else {
        drawLine(canvas, 1, plot.yOf(0), plot.width - 1, plot.yOf(0));
    }
    for (std::size_t i = 1; i <= marks.count; ++i) {
        const bool training = i <= static_cast<std::size_t>(std::max(trainingCount, 0));
        setColour(canvas, training ? colours.training : colours.actual);
        (training ? drawPlus : drawSquare)(canvas, plot.xOf(marks.x[i]), plot.yOf(marks.y[i]));
    }
}

}  // namespace

ChartProblem drawScatterChart(Framebuffer& picture, const DataSet& data, const NetworkNode& root, ScatterKind kind,
                              const std::string& yName) {
    const Marks marks = marksOf(data, root, kind);
    if (marks.count == 0) return ChartProblem::allEqual;
    const Axes axes = axesOf(marks, kind);
    if (axes.problem != ChartProblem::none) return axes.problem;
    Canvas canvas(picture);
    const OutputChartColours colours = outputChartColours(largestColour(canvas));
    drawPictureFrame(canvas, colours.frame, colours.title);
    const int h = textHeight("X");
    const int plotLeft = nearest(maxX(canvas) * 0.15);
    const int plotRight = maxX(canvas) - nearest(maxX(canvas) * 0.07);
    const int plotBottom = maxY(canvas) - nearest(maxY(canvas) * 0.07) - 2 * h;
    const std::string y = shortName(yName);
    drawLegend(canvas, colours, kind, textWidth("__"), h);
    setColour(canvas, colours.labels);
    drawAxisLabels(canvas, axes, kind, y, h, plotLeft, plotRight, plotBottom);
    setViewport(canvas, plotLeft, 8 * h, plotRight, plotBottom, true);
    clearViewport(canvas);
    const Plot plot{canvas, axes, plotRight - plotLeft, plotBottom - 8 * h};
    drawMarks(plot, marks, colours, kind, data.trainingCount);
    return ChartProblem::none;
}

}  // namespace morvale
