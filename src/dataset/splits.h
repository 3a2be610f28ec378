// Which observations train and which check, beyond the first N of the file:
// the construction always trains on the leading rows, so a split reorders
// the rows and sets the training count.
#pragma once

#include <cstdint>
#include <vector>

#include "dataset/data_set.h"

namespace morvale {

// 1..rows in an order shuffled by seed: Fisher-Yates on the 64-bit Mersenne
// Twister, whose outputs every standard library gives alike.
std::vector<int> shuffledRows(int rows, std::uint64_t seed);

// The rows of data in the given order (order[k] is the row that becomes k + 1).
void reorderRows(DataTable& data, const std::vector<int>& order);

// All rows shuffled; the first trainingCount then train.
void shuffleRows(DataTable& data, std::uint64_t seed);

// The order of checkEveryRow: the rows that train, then every every-th row.
std::vector<int> everyRowOrder(int rows, int every);

// Every every-th row (every, 2 * every, ...) checks, the others train, each
// part in the file's order; the training count is set.
void checkEveryRow(DataTable& data, int every);

// The rows of checking after those of data, which all train.
void appendCheckingRows(DataTable& data, const DataTable& checking);

}  // namespace morvale
