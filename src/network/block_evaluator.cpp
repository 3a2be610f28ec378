/*
 * Evaluates a network over blocks of up to 256 rows, finishing one step for the whole block before
 * the next. The constructor fixes the order of steps and the columns of the variables used. The
 * evaluating methods check the rows' width, point each step at the place its values are read from
 * and written to, and call runBlock for block after block. The input and scratch buffers belong to
 * the object and are overwritten by each block, so one evaluator cannot serve two threads at once.
 */
#include "network/block_evaluator.h"

#include <algorithm>
#include <numeric>
#include <stdexcept>

#include "network/evaluator.h"

namespace morvale {

namespace {

// Rows per block: every step's block of values stays in a core's cache.
constexpr std::size_t blockRows = 256;

// Decides how a step's left and right are read: as variable numbers when true, as indexes of
// earlier steps when false.
bool isFirstLayer(const EvaluationStep& step) { return step.node.kind == NodeKind::twoVariables; }

// Restrict lets the compiler use vector instructions; out never is an input.
void polynomialOverRows(const NetworkNode& node, const double* __restrict left, const double* __restrict right,
                        double* __restrict out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = nodePolynomial(node, left[i], right[i]);
}

}  // namespace

RowMajorRows tableRows(const DataTable& data, PositionRange range) {
    if (range.last < range.first) return {};
    // The view points into data's cells, so data must outlive it. With leading 0, variable v sits
    // at offset v of its row; positions 5 to 7 give a count of 3.
    return {data.x.cells() + static_cast<std::size_t>(range.first) * data.x.stride(), data.x.stride(),
            static_cast<std::size_t>(data.x.columnCount()) + 1, static_cast<std::size_t>(range.last - range.first + 1),
            0};
}

BlockEvaluator::BlockEvaluator(const NetworkNode& root)
    : steps_(evaluationSteps(root)), variables_(usedVariables(root)) {
    // variables_ is in increasing order, so its last entry sets the size. With variables 2 and 5
    // used there are 6 entries: slotOf_[2] is 0, slotOf_[5] is 1 and the others stay -1.
    slotOf_.assign(variables_.empty() ? 0 : static_cast<std::size_t>(variables_.back()) + 1, -1);
    for (std::size_t k = 0; k < variables_.size(); ++k)
        slotOf_[static_cast<std::size_t>(variables_[k])] = static_cast<std::int32_t>(k);
    inputs_.resize(variables_.size() * blockRows);
    scratch_.resize(steps_.size() * blockRows);
    allSteps_.resize(steps_.size());
    std::iota(allSteps_.begin(), allSteps_.end(), 0U);
}

void BlockEvaluator::checkWidth(const RowMajorRows& rows) const {
    if (variables_.empty() || rows.count == 0) return;
    // As the variables are sorted, testing the smallest and the largest covers those between. A
    // leading of 1 and a width of 4 hold variables 1 to 4.
    if (static_cast<std::size_t>(variables_.front()) < rows.leading ||
        static_cast<std::size_t>(variables_.back()) >= rows.leading + rows.width) {
        throw std::out_of_range("a row without every X variable of the network");
    }
}

void BlockEvaluator::runBlock(const RowMajorRows& rows, std::size_t begin, std::size_t n,
                              std::span<const std::uint32_t> computed, std::span<const double* const> reads,
                              std::span<double* const> writes) {
    for (std::size_t k = 0; k < variables_.size(); ++k) {
        // Gathers cells that lie a stride apart into one contiguous column. With stride 6, leading
        // 1 and begin 256, variable 3 starts at cell 256 * 6 + 2 = 1538.
        const double* cell =
            rows.first + begin * rows.stride + (static_cast<std::size_t>(variables_[k]) - rows.leading);
        double* column = inputs_.data() + k * blockRows;
        for (std::size_t i = 0; i < n; ++i) column[i] = cell[i * rows.stride];
    }
    const auto variableColumn = [&](std::int32_t variable) {
        return inputs_.data() + static_cast<std::size_t>(slotOf_[static_cast<std::size_t>(variable)]) * blockRows;
    };
    // computed must name a step after the steps it reads, since their values for this block have
    // to be in place already.
    for (const std::uint32_t s : computed) {
        const EvaluationStep& step = steps_[s];
        const NetworkNode node = step.node;
        const double* left =
            isFirstLayer(step) ? variableColumn(step.left) : reads[static_cast<std::size_t>(step.left)];
        const double* right =
            isFirstLayer(step) ? variableColumn(step.right) : reads[static_cast<std::size_t>(step.right)];
        // A whole block's fixed count lets the loop run in vector lanes without a remainder.
        if (n == blockRows) {
            polynomialOverRows(node, left, right, writes[s], blockRows);
        } else {
            polynomialOverRows(node, left, right, writes[s], n);
        }
    }
}

void BlockEvaluator::evaluate(const RowMajorRows& rows, std::span<double> out) {
    checkWidth(rows);
    std::vector<double*> at(steps_.size());
    for (std::size_t s = 0; s < steps_.size(); ++s) at[s] = scratch_.data() + s * blockRows;
    for (std::size_t begin = 0; begin < rows.count; begin += blockRows) {
        const std::size_t n = std::min(blockRows, rows.count - begin);
        // The root is the last step, so its values go straight into out. Passing at for both reads
        // and writes lets each step find what earlier ones wrote.
        at.back() = out.data() + begin;
        runBlock(rows, begin, n, allSteps_, at, at);
    }
}

std::vector<double> BlockEvaluator::evaluate(const RowMajorRows& rows) {
    std::vector<double> out(rows.count);
    evaluate(rows, out);
    return out;
}

std::vector<double> BlockEvaluator::nodeValues(const RowMajorRows& rows) {
    checkWidth(rows);
    std::vector<double> values(steps_.size() * rows.count);
    std::vector<double*> at(steps_.size());
    for (std::size_t begin = 0; begin < rows.count; begin += blockRows) {
        // runBlock writes from index 0 of each block, so the pointers advance with begin. With
        // 1000 rows, step 2's value for row 5 lands at 2005.
        for (std::size_t s = 0; s < steps_.size(); ++s) at[s] = values.data() + s * rows.count + begin;
        runBlock(rows, begin, std::min(blockRows, rows.count - begin), allSteps_, at, at);
    }
    return values;
}

std::vector<bool> BlockEvaluator::readsVariable(int variable) const {
    std::vector<bool> reads(steps_.size());
    for (std::size_t s = 0; s < steps_.size(); ++s) {
        const EvaluationStep& step = steps_[s];
        // A single pass is enough because inputs come before the steps that read them, so their
        // answers are already known.
        reads[s] = isFirstLayer(step)
                       ? step.left == variable || step.right == variable
                       : reads[static_cast<std::size_t>(step.left)] || reads[static_cast<std::size_t>(step.right)];
    }
    return reads;
}

void BlockEvaluator::evaluateChanged(const RowMajorRows& rows, std::span<const double> baseline,
                                     const std::vector<bool>& changed, std::span<double> out) {
    checkWidth(rows);
    if (baseline.size() != steps_.size() * rows.count) throw std::invalid_argument("a baseline of other rows");
    std::vector<std::uint32_t> computed;
    // changed must also mark the steps above a changed one, as readsVariable does; an unmarked
    // step keeps its baseline values even if its inputs moved.
    for (const std::uint32_t s : allSteps_)
        if (changed[s]) computed.push_back(s);
    std::vector<const double*> reads(steps_.size());
    std::vector<double*> writes(steps_.size());
    for (std::size_t s = 0; s < steps_.size(); ++s) writes[s] = scratch_.data() + s * blockRows;
    for (std::size_t begin = 0; begin < rows.count; begin += blockRows) {
        const std::size_t n = std::min(blockRows, rows.count - begin);
        // A changed step is read from the scratch block it has just been written to, an unchanged
        // one from its place in baseline.
        for (std::size_t s = 0; s < steps_.size(); ++s)
            reads[s] = changed[s] ? writes[s] : baseline.data() + s * rows.count + begin;
        runBlock(rows, begin, n, computed, reads, writes);
        // Copying through reads also serves a root that did not change: its baseline values are
        // then the output.
        std::copy_n(reads.back(), n, out.data() + begin);
    }
}

}  // namespace morvale
