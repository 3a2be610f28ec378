// Observations in fixed blocks of rows counted from row 1, every block
// blockRows rows but the last, and one block as its holder keeps it: its
// rows, its carried columns and the sums it gives a layer. A construction
// that holds no rows itself asks the holders of all blocks for these.
#pragma once

#include "dataset/data_set.h"
#include "network/candidate_fits.h"
#include "network/carried_layer.h"
#include "network/layer_sums.h"

namespace morvale {

struct BlockLayout {
    int observationCount = 0;
    int trainingCount = 0;  // rows 1..trainingCount are fitted, the rest score
    int blockRows = defaultBlockRows;

    struct Rows {
        int first, count, training;  // rows first..first + count - 1, the first training of them training rows
    };
    // std::invalid_argument unless 0 <= trainingCount <= observationCount and blockRows >= 1.
    void check() const;
    int blockCount() const;          // of rows 1..observationCount
    int trainingBlockCount() const;  // blocks 1.. with training rows
    Rows rowsOf(int block) const;    // block from 1
};

// The inputs of a layer: columns 1..inputCount of the X values in the first
// layer, of the carried columns after it.
struct LayerShape {
    int inputCount = 0;
    bool firstLayer = true;
};

class HeldBlock {
public:
    // rows holds the block's observations as rows 1..count of a table of
    // their own, x and y; its counts are set from layout (std::invalid_argument
    // for tables too small or a block beyond the layout).
    HeldBlock(const BlockLayout& layout, int block, DataTable rows);
    // The block as it is once it has carried a layer: its y (rows.y; rows.x
    // has no rows) and its carried columns, rows 1..count.
    HeldBlock(const BlockLayout& layout, int block, DataTable rows, ObservationTable carried);

    int number() const { return number_; }
    // Its rows as they were given (x's variables and y, rows 1..count); once
    // it has carried the first layer, which no later layer reads x past, y alone.
    const DataTable& rows() const { return rows_; }
    const ObservationTable& carriedColumns() const { return carried_; }
    // The memory it holds: its rows and its carried columns.
    std::size_t bytes() const;

    TrainingSums trainingSums(const LayerShape& shape, const FitSettings& settings = {}) const;
    CheckingSums checkingSums(const LayerShape& shape, const LayerSolution& solution,
                              const FitSettings& settings = {}) const;
    // The next layer's columns from the nodes the layer carries; x goes after the first.
    void carry(const CarriedLayer& layer, const FitSettings& settings = {});

private:
    LayerTables tables(const LayerShape& shape) const;

    int number_;
    int blockRows_;
    DataTable rows_;
    ObservationTable carried_;
};

}  // namespace morvale
