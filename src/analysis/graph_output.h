// Graph Output: the actual and the computed output of every observation as
// two polylines joined by error bars, over a grid, with legend, value labels
// and a line at the end of the training set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "dataset/data_set.h"
#include "network/node.h"
#include "platform/framebuffer.h"

namespace morvale {

// Why the values give the chart no scale.
enum class ChartProblem : std::uint8_t { none, notFinite, nothingAboveZero, allEqual };

std::string_view chartProblemText(ChartProblem problem);

struct ChartValues {
    std::size_t count = 0;               // observations 1..count
    std::vector<double> actualPosition;  // [i], i = 1..count
    std::vector<double> computedPosition;
    double maxValue = 0;
    double minValue = 9999.0;
    double positionMax = 0;
    double positionMin = 9999.0;
    ChartProblem problem = ChartProblem::none;  // the positions are set only when none
};

// The network's output for every observation, [i] for i = 1..observationCount.
std::vector<double> computedOutputs(const DataSet& data, const NetworkNode& root);

// Every observation's Y and the network's output for it, as the chart places them.
ChartValues chartValues(const DataSet& data, const NetworkNode& root);

struct OutputChartColours {
    int labels, actual, calculated, training, error, grid, frame, title;
};

OutputChartColours outputChartColours(int largestColour);

// Draws the chart of the network's output over all observations of data
// into picture, at its size and in its colours, on what it holds (a fresh
// framebuffer is black). When the values give no scale nothing is drawn and
// the problem is returned. A yName is written above the legend.
ChartProblem drawOutputChart(Framebuffer& picture, const DataSet& data, const NetworkNode& root,
                             const std::string& yName = {});

}  // namespace morvale
