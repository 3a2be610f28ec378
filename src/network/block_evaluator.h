// Evaluation of a network over many rows a node at a time: each node over a
// block of rows, its inputs' values for the block already computed. Each value
// is the same expression NodeEvaluator computes, so the two agree to the bit.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "dataset/data_set.h"
#include "dataset/rules.h"
#include "network/evaluator.h"
#include "network/network.h"

namespace morvale {

// Rows stored one after another: row r's value of X variable v is at
// first[r * stride + v - leading], for leading <= v < leading + width.
struct RowMajorRows {
    const double* first = nullptr;
    std::size_t stride = 0;
    std::size_t width = 0;
    std::size_t count = 0;
    std::size_t leading = 0;
};

// Rows first..last of data; none when last < first.
RowMajorRows tableRows(const DataTable& data, PositionRange range);

class BlockEvaluator {
public:
    explicit BlockEvaluator(const NetworkNode& root);

    // The root's output for each row into out (out.size() == rows.count).
    // std::out_of_range when there are rows without a value for a variable of
    // the network.
    void evaluate(const RowMajorRows& rows, std::span<double> out);
    std::vector<double> evaluate(const RowMajorRows& rows);

    // Every node's value for every row: node s of the evaluation order for
    // row r at [s * rows.count + r].
    std::vector<double> nodeValues(const RowMajorRows& rows);

    // Which nodes of the evaluation order read variable, directly or below.
    std::vector<bool> readsVariable(int variable) const;

    // As evaluate, with only the nodes marked changed computed again; the
    // others are read from baseline, the nodeValues of rows as they were.
    void evaluateChanged(const RowMajorRows& rows, std::span<const double> baseline, const std::vector<bool>& changed,
                         std::span<double> out);

    std::size_t nodeCount() const { return steps_.size(); }

private:
    // Computes the steps named in computed for rows [begin, begin + n): a
    // step reads its inputs through reads and writes through writes.
    void runBlock(const RowMajorRows& rows, std::size_t begin, std::size_t n, std::span<const std::uint32_t> computed,
                  std::span<const double* const> reads, std::span<double* const> writes);
    void checkWidth(const RowMajorRows& rows) const;

    std::vector<EvaluationStep> steps_;
    std::vector<int> variables_;           // used, in increasing order
    std::vector<std::int32_t> slotOf_;     // variable -> its column in inputs_
    std::vector<double> inputs_;           // a block of each used variable's values
    std::vector<double> scratch_;          // a block of each step's values
    std::vector<std::uint32_t> allSteps_;  // 0 .. steps - 1
};

}  // namespace morvale
