/*
 * Makes orders of row numbers, counted from 1, and applies them to a data table. The functions
 * that make an order touch no table; reorderRows carries an order out on a new table that replaces
 * the old one. The training count goes along unchanged, so it has to be set for the order in use.
 * Appending checking rows also builds a new table, but keeps the order of both sources.
 */
#include "dataset/splits.h"

#include <random>
#include <stdexcept>
#include <utility>

namespace morvale {

namespace {

std::vector<int> identity(int rows) {
    std::vector<int> order(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) order[static_cast<std::size_t>(r)] = r + 1;
    return order;
}

}  // namespace

std::vector<int> shuffledRows(int rows, std::uint64_t seed) {
    std::vector<int> order = identity(rows);
    std::mt19937_64 random(seed);
    for (std::size_t i = order.size(); i > 1; --i) {
        // limit is a multiple of bound, so the draws below it give every remainder equally often.
        // For bound 10 the largest 64-bit value leaves 5, and the five draws from limit up to one
        // below that value, with the value itself, are drawn again.
        const std::uint64_t bound = i, limit = UINT64_MAX - UINT64_MAX % bound;
        std::uint64_t draw = random();
        while (draw >= limit) draw = random();  // no modulo bias
        std::swap(order[i - 1], order[static_cast<std::size_t>(draw % bound)]);
    }
    return order;
}

void reorderRows(DataTable& data, const std::vector<int>& order) {
    if (order.size() != static_cast<std::size_t>(data.observationCount)) {
        throw std::invalid_argument("an order of another number of rows");
    }
    // Rows go into a second table because writing in place would overwrite rows still to be read.
    // The order must name each row once: {3, 1, 2} puts row 3 first, then rows 1 and 2.
    DataTable reordered(data.observationCount, data.x.columnCount());
    reordered.variableCount = data.variableCount;
    reordered.observationCount = data.observationCount;
    reordered.trainingCount = data.trainingCount;
    for (std::size_t k = 0; k < order.size(); ++k) {
        const int to = static_cast<int>(k) + 1, from = order[k];
        reordered.y[to] = data.y[from];
        for (int c = 1; c <= data.x.columnCount(); ++c) reordered.x[to][c] = data.x[from][c];
    }
    data = std::move(reordered);
}

void shuffleRows(DataTable& data, std::uint64_t seed) { reorderRows(data, shuffledRows(data.observationCount, seed)); }

std::vector<int> everyRowOrder(int rows, int every) {
    if (every < 2) throw std::invalid_argument("every must be 2 or more");
    std::vector<int> training, checking;
    // Seven rows with every 3 give 1, 2, 4, 5, 7 and then 3, 6. With every 1 no row would be left
    // to train.
    for (int r = 1; r <= rows; ++r) (r % every == 0 ? checking : training).push_back(r);
    training.insert(training.end(), checking.begin(), checking.end());
    return training;
}

void checkEveryRow(DataTable& data, int every) {
    // The whole-number division counts the multiples of every: of 10 rows with every 3, rows 3, 6
    // and 9 check and 7 train.
    data.trainingCount = data.observationCount - data.observationCount / every;
    reorderRows(data, everyRowOrder(data.observationCount, every));
}

void appendCheckingRows(DataTable& data, const DataTable& checking) {
    if (checking.variableCount != data.variableCount) {
        throw std::invalid_argument("a checking file of another number of X variables");
    }
    const int first = data.observationCount;
    DataTable joined(first + checking.observationCount, data.x.columnCount());
    joined.variableCount = data.variableCount;
    joined.observationCount = first + checking.observationCount;
    joined.trainingCount = first;
    for (int r = 1; r <= joined.observationCount; ++r) {
        const DataTable& source = r <= first ? data : checking;
        // Behind 50 rows of data, row 51 is row 1 of checking.
        const int from = r <= first ? r : r - first;
        joined.y[r] = source.y[from];
        for (int c = 1; c <= data.variableCount; ++c) joined.x[r][c] = source.x[from][c];
    }
    data = std::move(joined);
}

}  // namespace morvale
