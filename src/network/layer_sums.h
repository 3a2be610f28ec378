// A layer's sums over rows as plain data: what one block of rows gives, what
// blocks give combined, and what the solve of every pair gives, each a flat
// vector of doubles, so that blocks of rows summed anywhere can be sent and
// combined in block order. P is the layer's number of pairs, n(n - 1) / 2
// for n inputs; pair i = 1..P in pair order (pairNumber).
#pragma once

#include <cstddef>
#include <vector>

namespace morvale {

// The training rows' sums, 1 + 8 n + 7 P values:
//   [0]                        y * 1.0
//   [1 + k n + c - 1]          one-column sum of kind k (ColumnSum order) of column c
//   [1 + 8 n + 7 (i - 1) + s]  pair sum s of pair i:
//                              u·v, u·v·v, u·u·v, u·u·v·v, u·u·u·v, u·v·v·v, y·u·v
// The largest magnitudes (kind trainingMagnitude) combine by the larger, the
// others by adding.
struct TrainingSums {
    int inputCount = 0;
    std::vector<double> values;

    static std::size_t sizeFor(int inputCount);
    static TrainingSums zero(int inputCount);
    // values of sizeFor(inputCount), else std::invalid_argument.
    static TrainingSums of(int inputCount, std::vector<double> values);
};

// The sums over a block's rows given the coefficients, 1 + 2 P values:
//   [0]          y * y over the checking rows
//   [i]          pair i's squared error over the checking rows
//   [P + i]      0 while pair i's outputs on the training rows are finite
struct CheckingSums {
    int inputCount = 0;
    std::vector<double> values;

    static std::size_t sizeFor(int inputCount);
    static CheckingSums zero(int inputCount);
    static CheckingSums of(int inputCount, std::vector<double> values);
};

// Every pair's coefficients from the sums of all training rows, 7 P values:
//   [7 (i - 1) + k]  coefficient k (A..F) of pair i, k = 0..5
//   [7 (i - 1) + 6]  1 when pair i's outputs on the training rows are surely
//                    finite, so that they need not be computed, else 0
struct LayerSolution {
    int inputCount = 0;
    std::vector<double> values;

    static std::size_t sizeFor(int inputCount);
    static LayerSolution of(int inputCount, std::vector<double> values);
};

// left + right, left the blocks before right: a layer's sums are the blocks'
// sums combined from the first block on, one block at a time, so that they
// are the same on one machine or many. std::invalid_argument for sums of
// different layers.
TrainingSums combine(TrainingSums left, const TrainingSums& right);
CheckingSums combine(CheckingSums left, const CheckingSums& right);

// The sums of blocks 1..blockCount combined in block order. Holders of runs
// of consecutive blocks can fold them in turn, each its run onto the sums of
// the blocks before it: the same additions in the same order as one fold
// from block 1, so the same bits.
template <class Sums>
struct BlockOrderSums {
    int blockCount = 0;
    Sums sums;
};

// The run of blocks that follows earlier's (of no blocks: the run from block
// 1) folded onto it. std::invalid_argument for sums of different layers.
template <class Sums>
BlockOrderSums<Sums> foldedOnto(BlockOrderSums<Sums> earlier, const std::vector<Sums>& run);

// The number of pairs of a layer of inputCount inputs.
std::size_t pairCount(int inputCount);

}  // namespace morvale
