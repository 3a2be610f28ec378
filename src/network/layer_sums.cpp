/*
 * Keeps a layer's sums as flat vectors whose length follows from the number of inputs, and merges
 * those of separate blocks of rows. The factories go through one size check, so that two vectors
 * of the same layer can be combined index by index. Folding takes the blocks one at a time in the
 * order given, since floating-point additions grouped otherwise may round differently.
 */
#include "network/layer_sums.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "network/layer_columns.h"

namespace morvale {

namespace {

constexpr std::size_t pairSumKinds = 7;
constexpr std::size_t solutionValuesPerPair = 7;

std::size_t columns(int inputCount) { return static_cast<std::size_t>(std::max(inputCount, 0)); }

template <class Sums>
Sums checked(int inputCount, std::vector<double> values) {
    if (inputCount < 0 || values.size() != Sums::sizeFor(inputCount)) {
        throw std::invalid_argument("layer sums of the wrong size for their inputs");
    }
    return {inputCount, std::move(values)};
}

// The sizes are compared too: the fields are public, and combine indexes right's values up to
// left's size.
void expectSameLayer(int left, std::size_t leftSize, int right, std::size_t rightSize) {
    if (left != right || leftSize != rightSize) throw std::invalid_argument("sums of layers of different inputs");
}

}  // namespace

// The number of the last pair (n - 1, n) is the count: for 3 inputs 1 * 3 - 1 * 2 / 2 + 1 = 3.
// Below 2 inputs p would fall under 1, where pairNumber does not hold.
std::size_t pairCount(int inputCount) {
    return inputCount < 2 ? 0 : pairNumber(inputCount, inputCount - 1, inputCount);
}

std::size_t TrainingSums::sizeFor(int inputCount) {
    return 1 + columnSumKinds * columns(inputCount) + pairSumKinds * pairCount(inputCount);
}
TrainingSums TrainingSums::zero(int inputCount) { return of(inputCount, std::vector<double>(sizeFor(inputCount))); }
TrainingSums TrainingSums::of(int inputCount, std::vector<double> values) {
    return checked<TrainingSums>(inputCount, std::move(values));
}

std::size_t CheckingSums::sizeFor(int inputCount) { return 1 + 2 * pairCount(inputCount); }
CheckingSums CheckingSums::zero(int inputCount) { return of(inputCount, std::vector<double>(sizeFor(inputCount))); }
CheckingSums CheckingSums::of(int inputCount, std::vector<double> values) {
    return checked<CheckingSums>(inputCount, std::move(values));
}

std::size_t LayerSolution::sizeFor(int inputCount) { return solutionValuesPerPair * pairCount(inputCount); }
LayerSolution LayerSolution::of(int inputCount, std::vector<double> values) {
    return checked<LayerSolution>(inputCount, std::move(values));
}

TrainingSums combine(TrainingSums left, const TrainingSums& right) {
    expectSameLayer(left.inputCount, left.values.size(), right.inputCount, right.values.size());
    const std::size_t n = columns(left.inputCount);
    // With 3 inputs the magnitudes lie at 1 + 6 * 3 = 19 up to 21, of 46 values; the nonFinite
    // sums after them are added again.
    const std::size_t largestFirst = 1 + static_cast<std::size_t>(ColumnSum::trainingMagnitude) * n;
    for (std::size_t i = 0; i < left.values.size(); ++i) {
        double& value = left.values[i];
        value = i >= largestFirst && i < largestFirst + n ? std::max(value, right.values[i]) : value + right.values[i];
    }
    return left;
}

CheckingSums combine(CheckingSums left, const CheckingSums& right) {
    expectSameLayer(left.inputCount, left.values.size(), right.inputCount, right.values.size());
    for (std::size_t i = 0; i < left.values.size(); ++i) left.values[i] = left.values[i] + right.values[i];
    return left;
}

// An empty run returns earlier unchanged. The sums are moved through combine, so its buffer is
// reused from block to block.
template <class Sums>
BlockOrderSums<Sums> foldedOnto(BlockOrderSums<Sums> earlier, const std::vector<Sums>& run) {
    for (const Sums& block : run) {
        // Block 1's sums as they are, not added to zeros: a sum of -0.0 stays -0.0.
        earlier.sums = earlier.blockCount == 0 ? block : combine(std::move(earlier.sums), block);
        ++earlier.blockCount;
    }
    return earlier;
}

// The template's body is visible only here, so another kind of sums needs its own line to link
// elsewhere.
template BlockOrderSums<TrainingSums> foldedOnto(BlockOrderSums<TrainingSums>, const std::vector<TrainingSums>&);
template BlockOrderSums<CheckingSums> foldedOnto(BlockOrderSums<CheckingSums>, const std::vector<CheckingSums>&);

}  // namespace morvale
