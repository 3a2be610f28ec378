/*
 * Splits observations into blocks of rows and lets one block give its share of a layer's sums. A
 * HeldBlock takes its row counts from the layout, answers trainingSums and checkingSums for a
 * layer, and then carry makes the next layer's columns. The first layer reads x and later ones
 * carried_, so carry must come after the sums of the layer it ends.
 */
#include "network/row_blocks.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace morvale {

void BlockLayout::check() const {
    if (blockRows < 1 || trainingCount < 0 || trainingCount > observationCount) {
        throw std::invalid_argument("blocks of rows need a positive size and training rows among the observations");
    }
}

// Rounds up so that a short last block counts: 10 rows in blocks of 4 make (10 + 3) / 4 = 3.
// blockRows must not be 0, which check ensures.
int BlockLayout::blockCount() const { return (observationCount + blockRows - 1) / blockRows; }

int BlockLayout::trainingBlockCount() const { return (trainingCount + blockRows - 1) / blockRows; }

BlockLayout::Rows BlockLayout::rowsOf(int block) const {
    if (block < 1 || block > blockCount()) throw std::invalid_argument("a block beyond the observations");
    // With 10 observations, 6 of them training, in blocks of 4, block 2 starts at row 5 and has 4
    // rows, of which clamp(6 - 4, 0, 4) = 2 are training; block 3 starts at row 9 and has 2 rows,
    // none training.
    const int first = (block - 1) * blockRows + 1;
    const int count = std::min(blockRows, observationCount - first + 1);
    return {first, count, std::clamp(trainingCount - (first - 1), 0, count)};
}

HeldBlock::HeldBlock(const BlockLayout& layout, int block, DataTable rows)
    : HeldBlock(layout, block, std::move(rows), ObservationTable()) {}

HeldBlock::HeldBlock(const BlockLayout& layout, int block, DataTable rows, ObservationTable carried)
    : number_(block), blockRows_(layout.blockRows), rows_(std::move(rows)), carried_(std::move(carried)) {
    // Has to precede rowsOf, which divides by blockRows.
    layout.check();
    const BlockLayout::Rows span = layout.rowsOf(block);
    const ObservationTable& inputs = carried_.rowCount() > 0 ? carried_ : rows_.x;
    // y is numbered from 1, so it needs one element more than the block has rows.
    if (inputs.rowCount() < span.count || rows_.y.size() <= static_cast<std::size_t>(span.count) ||
        rows_.variableCount < 0 || rows_.variableCount > rows_.x.columnCount()) {
        throw std::invalid_argument("a block's table smaller than its rows");
    }
    rows_.observationCount = span.count;
    rows_.trainingCount = span.training;
}

std::size_t HeldBlock::bytes() const { return rows_.x.bytes() + rows_.y.size() * sizeof(double) + carried_.bytes(); }

LayerTables HeldBlock::tables(const LayerShape& shape) const {
    const ObservationTable& inputs = shape.firstLayer ? rows_.x : carried_;
    const int available = shape.firstLayer ? rows_.variableCount : carried_.columnCount();
    // Once the first layer is carried, variableCount is 0, so a first-layer shape with any inputs
    // is refused here.
    if (shape.inputCount < 0 || shape.inputCount > available || inputs.rowCount() < rows_.observationCount) {
        throw std::invalid_argument("a layer on columns its block does not hold");
    }
    return layerTables(rows_, inputs, inputs, shape.inputCount, blockRows_);
}

TrainingSums HeldBlock::trainingSums(const LayerShape& shape, const FitSettings& settings) const {
    return blockTrainingSums(tables(shape), settings);
}

CheckingSums HeldBlock::checkingSums(const LayerShape& shape, const LayerSolution& solution,
                                     const FitSettings& settings) const {
    return blockCheckingSums(tables(shape), solution, settings);
}

void HeldBlock::carry(const CarriedLayer& layer, const FitSettings& settings) {
    if (!layer.firstLayer) {
        carryColumns(layer, carried_, rows_.observationCount, carried_, settings);
        return;
    }
    // x is never read again: where it is of the carried columns' shape, they overwrite it row by row (each row
    // read whole before it is written), so that no second table is made and the block never holds both.
    if (carried_.rowCount() == 0 && rows_.x.columnCount() == layer.width &&
        rows_.x.rowCount() == rows_.observationCount) {
        carried_ = std::move(rows_.x);
        carryColumns(layer, carried_, rows_.observationCount, carried_, settings);
    } else {
        carryColumns(layer, rows_.x, rows_.observationCount, carried_, settings);
    }
    // Frees x, or resets it after the move above; y stays, as the later layers' sums still need
    // it.
    rows_.x = ObservationTable();
    rows_.variableCount = 0;
}

}  // namespace morvale
