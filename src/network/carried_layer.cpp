/*
 * Turns a layer's carried nodes into a flat run of doubles and back, and evaluates them on rows to
 * fill the next layer's columns. The flat form is a short header followed by one record of fixed
 * size per node, so its length follows from the node count. carryColumns checks the nodes' columns
 * and the row count before it computes a row, since the evaluation indexes the inputs directly. It
 * then works row by row through a buffer, because from the second layer on the inputs and the
 * result are the same table.
 */
#include "network/carried_layer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "network/candidate_kernels.h"
#include "network/node.h"

namespace morvale {

namespace {

constexpr std::size_t headerValues = 3;
constexpr std::size_t valuesPerNode = 8;

// The nodes four to a group, for the kernels.
std::vector<CarriedGroup> carriedGroups(const std::vector<CarriedNode>& nodes) {
    // Rounded up so that a partly filled last group still exists: with four lanes, 5 nodes make (5
    // + 3) / 4 = 2 groups, and the node at k = 4 goes to lane 0 of group 1.
    std::vector<CarriedGroup> groups((nodes.size() + CarriedGroup::lanesAtMost - 1) / CarriedGroup::lanesAtMost);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        CarriedGroup& group = groups[k / CarriedGroup::lanesAtMost];
        const std::size_t lane = k % CarriedGroup::lanesAtMost;
        const CarriedNode& node = nodes[k];
        const double coefficients[6] = {node.a, node.b, node.c, node.d, node.e, node.f};
        for (std::size_t i = 0; i < 6; ++i) group.coefficients[i][lane] = coefficients[i];
        group.left[lane] = static_cast<std::size_t>(node.left);
        group.right[lane] = static_cast<std::size_t>(node.right);
    }
    return groups;
}

NetworkNode polynomialOf(const CarriedNode& node) {
    NetworkNode polynomial;
    polynomial.a = node.a, polynomial.b = node.b, polynomial.c = node.c;
    polynomial.d = node.d, polynomial.e = node.e, polynomial.f = node.f;
    return polynomial;
}

// The range test is negated so that NaN, which fails both comparisons, is refused too. The upper
// bound keeps the cast within int, and a value such as 2.5 fails the comparison with its floor.
int wholeNumber(double value) {
    if (!(value >= 0 && value <= 1e9) || value != std::floor(value)) {
        throw std::invalid_argument("carried nodes with a count or column that is not a whole number");
    }
    return static_cast<int>(value);
}

}  // namespace

std::vector<double> CarriedLayer::values() const {
    std::vector<double> out{firstLayer ? 1.0 : 0.0, static_cast<double>(width), static_cast<double>(nodes.size())};
    for (const CarriedNode& node : nodes) {
        out.insert(out.end(), {static_cast<double>(node.left), static_cast<double>(node.right), node.a, node.b, node.c,
                               node.d, node.e, node.f});
    }
    return out;
}

CarriedLayer CarriedLayer::of(std::span<const double> values) {
    if (values.size() < headerValues) throw std::invalid_argument("carried nodes without their count");
    CarriedLayer layer{values[0] != 0.0, wholeNumber(values[1]), {}};
    const auto count = static_cast<std::size_t>(wholeNumber(values[2]));
    // The length must match exactly, which keeps the loop below inside values: 2 nodes need 3 + 2
    // * 8 = 19 doubles. Whether left and right name existing columns is not decided here, as that
    // depends on the table; carryColumns checks it.
    if (values.size() != headerValues + count * valuesPerNode || count > static_cast<std::size_t>(layer.width)) {
        throw std::invalid_argument("carried nodes of the wrong count");
    }
    for (std::size_t k = 0; k < count; ++k) {
        const double* v = &values[headerValues + k * valuesPerNode];
        layer.nodes.push_back({wholeNumber(v[0]), wholeNumber(v[1]), v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    return layer;
}

void carryColumns(const CarriedLayer& layer, const ObservationTable& valuesAsRead, int rows, ObservationTable& columns,
                  const FitSettings& settings) {
    if (columns.rowCount() != rows || columns.columnCount() != layer.width) {
        columns = ObservationTable(rows, layer.width);  // once a construction, as its first layer ends
    }
    if (layer.nodes.size() > static_cast<std::size_t>(layer.width)) {
        throw std::invalid_argument("more carried nodes than columns");
    }
    const ObservationTable& inputs = layer.firstLayer ? valuesAsRead : columns;
    for (const CarriedNode& node : layer.nodes) {
        // Columns count from 1, so 0 is refused as well as anything past the last column.
        if (node.left < 1 || node.right < 1 || node.left > inputs.columnCount() || node.right > inputs.columnCount()) {
            throw std::invalid_argument("a carried node on a column its inputs do not have");
        }
    }
    if (inputs.rowCount() < rows) throw std::invalid_argument("carried nodes on rows their inputs do not have");
    const std::vector<CarriedGroup> groups = carriedGroups(layer.nodes);
    std::vector<NetworkNode> polynomials;
    for (const CarriedNode& node : layer.nodes) polynomials.push_back(polynomialOf(node));
    const CandidateKernel& kernel = candidateKernel(settings.path);
    // Sized in whole groups, not nodes, because the kernel writes every lane of a group: 5 nodes
    // need room for 8 outputs.
    std::vector<double> next(groups.size() * CarriedGroup::lanesAtMost);
    for (int r = 1; r <= rows; ++r) {
        // Either branch puts the outputs of the whole row into next before any column is written.
        // Writing straight into columns would, in a later layer, let one node's output replace an
        // input that a following node still reads.
        if (settings.onePairAtATime) {
            const NumberedSpan<const double> in = inputs[r];
            for (std::size_t k = 0; k < layer.nodes.size(); ++k) {
                next[k] = nodePolynomial(polynomials[k], in[layer.nodes[k].left], in[layer.nodes[k].right]);
            }
        } else {
            kernel.carriedOutputs(groups.data(), groups.size(),
                                  inputs.cells() + static_cast<std::size_t>(r) * inputs.stride(), next.data());
        }
        // Every column written once: a row of a few columns costs less so than cleared and then copied into.
        const NumberedSpan<double> row = columns[r];
        const std::size_t width = static_cast<std::size_t>(layer.width);
        // The test is against the node count, not the size of next, whose last lanes may belong to
        // no node. With width 8 and 5 nodes, columns 1 to 5 get outputs and 6 to 8 get 0, so
        // nothing of the previous layer stays behind.
        for (std::size_t k = 0; k < width; ++k) row[k + 1] = k < layer.nodes.size() ? next[k] : 0.0;
    }
}

}  // namespace morvale
