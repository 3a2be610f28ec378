// The chart of a series and its forecast: the series' values over time, the
// forecast carrying on from its last value, and a line where the series ends.
#pragma once

#include <span>
#include <string>

#include "analysis/graph_output.h"
#include "platform/framebuffer.h"

namespace morvale {

// yName names the series in the axis title; empty: "Y". Nothing is drawn
// when the values give no scale, and the problem is returned.
ChartProblem drawForecastChart(Framebuffer& picture, std::span<const double> series, std::span<const double> forecast,
                               const std::string& yName);

}  // namespace morvale
