// The nodes a layer carries into the next as plain data, and the next
// layer's columns they give: what the holders of rows are sent after each
// layer, so that they compute the carried columns where the rows are.
#pragma once

#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "network/candidate_fits.h"
#include "network/node.h"

namespace morvale {

// A node on columns left and right of the layer's inputs.
struct CarriedNode {
    int left = 0, right = 0;
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    OutputRange range{};
};

struct CarriedLayer {
    bool firstLayer = false;  // the nodes read X values as read, otherwise the carried columns
    int width = 0;            // the columns of the carried table: the most a layer carries
    std::vector<CarriedNode> nodes;

    // As doubles: firstLayer (0 or 1), width, the node count, then per node
    // left, right, A..F and the range's low and high. of is std::invalid_argument for anything else.
    std::vector<double> values() const;
    static CarriedLayer of(std::span<const double> values);
};

// Rows 1..rows of columns become the next layer's inputs: column k the
// output of node k as the construction evaluates it, 0 beyond the nodes. The
// nodes read valuesAsRead in the first layer, otherwise columns themselves,
// which they overwrite row by row. columns is made rows by width first when
// it is not of that shape (which a later layer's never needs).
void carryColumns(const CarriedLayer& layer, const ObservationTable& valuesAsRead, int rows, ObservationTable& columns,
                  const FitSettings& settings);

}  // namespace morvale
