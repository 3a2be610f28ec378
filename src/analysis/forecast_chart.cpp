/*
 * Draws a series and its forecast as one continuous time line in two colours. The two spans are
 * joined into a single vector, which sets a common scale for both. All refusals come before the
 * canvas is made, so a failed call leaves the picture as it was. Labels are placed in screen
 * coordinates first; the curves follow in coordinates of the plot's viewport.
 */
#include "analysis/forecast_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "analysis/chart_axes.h"
#include "analysis/picture_frame.h"
#include "platform/canvas.h"

namespace morvale {

namespace {

constexpr std::size_t nameLength = 20;  // of the Y's name in the title

void drawLegend(Canvas& canvas, const OutputChartColours& colours, int left) {
    const LegendRow rows[] = {
        {colours.actual, "Series          " + std::string(4, '\xC4')},
        {colours.calculated, "Forecast        " + std::string(4, '\xC4')},
        {colours.training, "End of Series   " + std::string(1, '\xB3')},
    };
    drawLegendRows(canvas, rows, left);
}

// Values first..last of all as one line, time t at t.
void drawValues(Canvas& canvas, const PlotScale& scale, const std::vector<double>& all, std::size_t first,
                std::size_t last) {
    // Times count from 1 but all from 0, so time t is all[t - 1]. When first equals last no
    // segment is drawn.
    for (std::size_t t = first + 1; t <= last; ++t) {
        drawLine(canvas, scale.xOf(double(t)), scale.yOf(all[t - 1]), scale.xOf(double(t + 1)), scale.yOf(all[t]));
    }
}

}  // namespace

ChartProblem drawForecastChart(Framebuffer& picture, std::span<const double> series, std::span<const double> forecast,
                               const std::string& yName) {
    std::vector<double> all(series.begin(), series.end());
    all.insert(all.end(), forecast.begin(), forecast.end());
    if (all.empty()) return ChartProblem::allEqual;
    if (!std::all_of(all.begin(), all.end(), [](double v) { return std::isfinite(v); })) {
        return ChartProblem::notFinite;
    }
    const auto [low, high] = std::minmax_element(all.begin(), all.end());
    // Two values or more keep the time range from having zero width, and a non-empty series keeps
    // series.size() - 1 from wrapping round below.
    if (series.empty() || all.size() < 2 || !(*high > *low)) return ChartProblem::allEqual;

    Canvas canvas(picture);
    const OutputChartColours colours = outputChartColours(largestColour(canvas));
    drawPictureFrame(canvas, colours.frame, colours.title);
    const PlotBox box = plotBox(canvas);
    const PlotScale scale{{1, double(all.size())}, {*low, *high}, box.right - box.left, box.bottom - box.top};
    drawLegend(canvas, colours, textWidth("__"));
    setColour(canvas, colours.labels);
    drawAxisLabels(canvas, box, scale, yName.empty() ? "Y" : yName.substr(0, nameLength), "Time");
    startPlot(canvas, box, colours.frame);
    setColour(canvas, colours.actual);
    drawValues(canvas, scale, all, 0, series.size() - 1);
    setColour(canvas, colours.calculated);
    // Starting at the last series value joins the curves: with 3 series and 2 forecast values, the
    // segments run from time 3 to 4 and from 4 to 5.
    drawValues(canvas, scale, all, series.size() - 1, all.size() - 1);
    setColour(canvas, colours.training);
    const int end = scale.xOf(double(series.size()));
    drawLine(canvas, end, 0, end, scale.height);
    return ChartProblem::none;
}

}  // namespace morvale
