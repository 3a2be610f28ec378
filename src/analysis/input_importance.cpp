/*
 * Measures how much a network's error grows when one X variable at a time is shuffled among the
 * measured rows. The rows are copied into one block, and the network is evaluated on them as they
 * are, which gives the baseline RMSE. Then each variable the first layer takes has its column
 * shuffled in place several times, the outputs are computed again after each shuffle, and the
 * column is put back before the next variable's turn. One seeded generator serves every variable
 * in number order, so equal input and seed give equal shuffles. A second function turns the
 * figures into a text table.
 */
#include "analysis/input_importance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <utility>

#include "network/block_evaluator.h"
#include "network/evaluator.h"
#include "platform/quoted_text.h"

namespace morvale {

namespace {

// splitmix64: a generator whose sequence is the same with every standard library.
class ShuffleSource {
public:
    explicit ShuffleSource(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // Unsigned arithmetic wraps modulo 2^64 and the step is odd, so the state takes every
        // 64-bit value once before it repeats. A signed type would make the overflow undefined.
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Gives 0 to bound - 1; bound must not be 0. The remainder favours small results slightly,
    // which is negligible while bound is tiny beside 2^64.
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t state_;
};

// Each first-layer node once, however many paths reach it, with the variables it takes.
std::map<int, int> nodesPerVariable(const NetworkNode& root) {
    // The ordered map fixes the order of the report's lines, and also which random numbers each
    // variable's shuffles consume.
    std::map<int, int> counts;
    for (const NetworkNode* node : evaluationOrder(root)) {
        if (node->kind != NodeKind::twoVariables) continue;
        ++counts[node->leftVariable];
        // A node that takes the same variable on both sides still counts as one node for it.
        if (node->rightVariable != node->leftVariable) ++counts[node->rightVariable];
    }
    return counts;
}

// The measured rows in one block, a row of X values numbered from 1 after
// another, and their Y: a shuffle swaps cells of one column.
struct MeasuredRows {
    std::size_t width = 0;
    std::vector<double> x, y;
    std::size_t count() const { return y.size(); }
    RowMajorRows rows() const { return {x.data(), width, width, count(), 0}; }
    double& cell(std::size_t r, std::size_t column) { return x[r * width + column]; }
};

MeasuredRows measuredRows(const DataTable& data, PositionRange rows) {
    // Column 0 is copied along with the X values, so a variable's number is its column index with
    // no offset. With 3 variables the width is 4, and variable 1 of row 2 (rows counted from 0) is
    // x[2 * 4 + 1] = x[9].
    MeasuredRows measured{static_cast<std::size_t>(data.variableCount) + 1, {}, {}};
    // Both ends of the range belong to it; a range whose last is below its first yields no rows.
    for (int r = rows.first; r <= rows.last; ++r) {
        const auto row = data.x[r];
        measured.x.insert(measured.x.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(measured.width));
        measured.y.push_back(data.y[r]);
    }
    return measured;
}

// Without rows this would be 0 / 0, so the caller asks only when there are some.
double rmseOf(std::span<const double> outputs, const MeasuredRows& rows) {
    double squared = 0;
    for (std::size_t r = 0; r < rows.count(); ++r) {
        const double error = rows.y[r] - outputs[r];
        squared += error * error;
    }
    return std::sqrt(squared / static_cast<double>(rows.count()));
}

// Past this many node values the unshuffled values are not kept, and each
// shuffle evaluates every node again.
constexpr std::size_t mostKeptValues = std::size_t{1} << 25;

// The network's outputs with the measured rows as they now are: a shuffle of
// one variable changes only the nodes that read it, so the others come from
// the unshuffled values when those are kept.
class ShuffledOutputs {
public:
    ShuffledOutputs(const NetworkNode& root, const MeasuredRows& measured)
        : evaluator_(root), outputs_(measured.count()) {
        // One double is kept per node and row: 100 nodes on 100,000 rows make 10,000,000 values,
        // below the limit of 33,554,432 (256 MiB).
        if (evaluator_.nodeCount() * measured.count() <= mostKeptValues) {
            unshuffled_ = evaluator_.nodeValues(measured.rows());
            // The values of the output node are the last block of count values, so the network's
            // outputs are copied from the end.
            std::copy_n(unshuffled_.end() - static_cast<std::ptrdiff_t>(measured.count()), measured.count(),
                        outputs_.begin());
        } else {
            evaluator_.evaluate(measured.rows(), outputs_);
        }
    }
    std::span<const double> unshuffled() const { return outputs_; }
    // measured must hold the same rows in the same order as at construction, with changes only in
    // columns whose readers are marked in changed. The span returned views a buffer that the next
    // call overwrites.
    std::span<const double> shuffled(const MeasuredRows& measured, const std::vector<bool>& changed) {
        if (unshuffled_.empty()) {
            evaluator_.evaluate(measured.rows(), shuffledOutputs_);
        } else {
            evaluator_.evaluateChanged(measured.rows(), unshuffled_, changed, shuffledOutputs_);
        }
        return shuffledOutputs_;
    }
    std::vector<bool> readers(int variable) const { return evaluator_.readsVariable(variable); }

private:
    BlockEvaluator evaluator_;
    std::vector<double> unshuffled_;
    std::vector<double> outputs_;
    // Sized from outputs_, which must therefore stay declared above it: members are initialised in
    // the order of declaration.
    std::vector<double> shuffledOutputs_ = std::vector<double>(outputs_.size());
};

}  // namespace

std::vector<InputImportance> inputImportance(const DataTable& data, const NetworkNode& root, PositionRange rows,
                                             std::uint64_t seed) {
    std::vector<InputImportance> inputs;
    MeasuredRows measured = measuredRows(data, rows);
    const bool anyRows = measured.count() > 0;
    // Has to be built before any column is shuffled, since it takes the baseline outputs and the
    // kept node values from the rows as they now are.
    ShuffledOutputs outputs(root, measured);
    const double baseline = anyRows ? rmseOf(outputs.unshuffled(), measured) : 0;
    ShuffleSource source(seed);
    for (const auto& [variable, nodeCount] : nodesPerVariable(root)) {
        double increase = std::numeric_limits<double>::quiet_NaN();
        if (anyRows) {
            const auto column = static_cast<std::size_t>(variable);
            const std::vector<bool> changed = outputs.readers(variable);
            std::vector<double> original;
            // Each shuffle starts from the order the last one left, so the original order has to
            // be saved to be restored.
            for (std::size_t r = 0; r < measured.count(); ++r) original.push_back(measured.cell(r, column));
            double total = 0;
            for (int shuffle = 0; shuffle < importanceShuffles; ++shuffle) {
                // A Fisher-Yates shuffle: each cell from the last down to the second swaps with
                // one at or before it, possibly itself. anyRows keeps count() - 1 from wrapping
                // round at zero rows.
                for (std::size_t i = measured.count() - 1; i > 0; --i) {
                    std::swap(measured.cell(i, column), measured.cell(source.below(i + 1), column));
                }
                // The difference is negative when a shuffle happens to fit better, and it is
                // summed with its sign.
                total += rmseOf(outputs.shuffled(measured, changed), measured) - baseline;
            }
            // Without this the next variable would be measured with this one still shuffled,
            // against a baseline that had it in order.
            for (std::size_t r = 0; r < original.size(); ++r) measured.cell(r, column) = original[r];
            increase = total / importanceShuffles;
        }
        inputs.push_back({variable, nodeCount, increase});
    }
    return inputs;
}

std::string inputImportanceText(const std::vector<InputImportance>& inputs, const ColumnNames& names) {
    std::string text = "input              nodes  RMSE increase\n";
    for (const InputImportance& input : inputs) {
        char line[96];
        // Escaping control characters keeps a name with a line break in it from splitting its
        // table line.
        const std::string name = withControlsEscaped(variableName(names, input.variable));
        if (std::isnan(input.rmseIncrease)) {
            std::snprintf(line, sizeof line, "%-16s %7d %14s\n", name.c_str(), input.nodeCount, "n/a");
        } else {
            std::snprintf(line, sizeof line, "%-16s %7d %14.7g\n", name.c_str(), input.nodeCount, input.rmseIncrease);
        }
        text += line;
    }
    return text;
}

}  // namespace morvale
