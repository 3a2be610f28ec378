// The tables of a text's pieces, each read on a thread of its own, joined
// in order into one table, the copying shared by the threads.
#pragma once

#include <vector>

#include "dataset/data_set.h"
#include "network/worker_pool.h"

namespace morvale {

struct PieceRows {
    const DataSet* data;
    int rows;  // its first rows, those the reading kept
};

// Into's rows 1..intoRows stay; the pieces' rows come after them, the table
// as wide as the widest, what a row does not fill 0, as a reader growing
// one table would have left it.
void joinRows(DataSet& into, int intoRows, const std::vector<PieceRows>& pieces, WorkerPool& pool);

}  // namespace morvale
