#include "analysis/input_importance.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <span>
#include <utility>

#include "network/evaluator.h"
#include "platform/quoted_text.h"

namespace morvale {

namespace {

// splitmix64: a generator whose sequence is the same with every standard library.
class ShuffleSource {
public:
    explicit ShuffleSource(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    std::size_t below(std::size_t bound) { return static_cast<std::size_t>(next() % bound); }

private:
    std::uint64_t state_;
};

// Each first-layer node once, however many paths reach it, with the variables it takes.
std::map<int, int> nodesPerVariable(const NetworkNode& root) {
    std::map<int, int> counts;
    for (const NetworkNode* node : evaluationOrder(root)) {
        if (node->kind != NodeKind::twoVariables) continue;
        ++counts[node->leftVariable];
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
    std::span<const double> row(std::size_t r) const { return std::span(x).subspan(r * width, width); }
    double& cell(std::size_t r, std::size_t column) { return x[r * width + column]; }
};

MeasuredRows measuredRows(const DataTable& data, PositionRange rows) {
    MeasuredRows measured{static_cast<std::size_t>(data.variableCount) + 1, {}, {}};
    for (int r = rows.first; r <= rows.last; ++r) {
        const auto row = data.x[r];
        measured.x.insert(measured.x.end(), row.begin(), row.begin() + static_cast<std::ptrdiff_t>(measured.width));
        measured.y.push_back(data.y[r]);
    }
    return measured;
}

double rmseOf(NodeEvaluator& evaluator, const MeasuredRows& rows) {
    double squared = 0;
    for (std::size_t r = 0; r < rows.count(); ++r) {
        const double error = rows.y[r] - evaluator.evaluate(rows.row(r));
        squared += error * error;
    }
    return std::sqrt(squared / static_cast<double>(rows.count()));
}

}  // namespace

std::vector<InputImportance> inputImportance(const DataTable& data, const NetworkNode& root, PositionRange rows,
                                             std::uint64_t seed) {
    std::vector<InputImportance> inputs;
    MeasuredRows measured = measuredRows(data, rows);
    NodeEvaluator evaluator(root);
    const bool anyRows = measured.count() > 0;
    const double baseline = anyRows ? rmseOf(evaluator, measured) : 0;
    ShuffleSource source(seed);
    for (const auto& [variable, nodeCount] : nodesPerVariable(root)) {
        double increase = std::numeric_limits<double>::quiet_NaN();
        if (anyRows) {
            const auto column = static_cast<std::size_t>(variable);
            std::vector<double> original;
            for (std::size_t r = 0; r < measured.count(); ++r) original.push_back(measured.cell(r, column));
            double total = 0;
            for (int shuffle = 0; shuffle < importanceShuffles; ++shuffle) {
                for (std::size_t i = measured.count() - 1; i > 0; --i) {
                    std::swap(measured.cell(i, column), measured.cell(source.below(i + 1), column));
                }
                total += rmseOf(evaluator, measured) - baseline;
            }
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
