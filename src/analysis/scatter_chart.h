// The charts of every observation as one mark: actual against computed, on
// the line of equality where the fit is perfect, or the residual (actual
// minus computed) against computed, around zero. Training rows and checking
// rows are marked apart.
#pragma once

#include <string>

#include "analysis/graph_output.h"
#include "dataset/data_set.h"
#include "network/node.h"
#include "platform/framebuffer.h"

namespace morvale {

enum class ScatterKind : std::uint8_t { actualAgainstComputed, residualAgainstComputed };

// yName names the Y in the axis titles; empty: "Y". Nothing is drawn when
// the values give no scale, and the problem is returned.
ChartProblem drawScatterChart(Framebuffer& picture, const DataSet& data, const NetworkNode& root, ScatterKind kind,
                              const std::string& yName);

}  // namespace morvale
