/*
 * Sizes the joined table on the calling thread, then has the pool copy the pieces, each into a
 * range of rows no other piece writes.
 */
#include "dataset/joined_rows.h"

#include <algorithm>

namespace morvale {

void joinRows(DataSet& into, int intoRows, const std::vector<PieceRows>& pieces, WorkerPool& pool) {
    // The row before each piece's first: intoRows 10 and pieces of 4 and 3 rows give 10, 14, 17,
    // the last being the total.
    std::vector<int> firstRow{intoRows};
    int columns = into.x.columnCount();
    for (const PieceRows& piece : pieces) {
        firstRow.push_back(firstRow.back() + piece.rows);
        columns = std::max(columns, piece.data->x.columnCount());
    }
    const int rows = firstRow.back();
    // Widened before the rows are added, as growUnset takes no width and leaves its new cells
    // unset.
    into.x.grow(intoRows, columns);
    into.x.growUnset(rows);
    if (into.y.size() < static_cast<std::size_t>(rows) + 1) into.y.resize(static_cast<std::size_t>(rows) + 1);
    pool.run(pieces.size(), [&](std::size_t k) {
        const DataSet& from = *pieces[k].data;
        for (int r = 1; r <= pieces[k].rows; ++r) {
            const std::span<double> row = into.x.rowWithRoom(firstRow[k] + r);
            const auto end = std::ranges::copy(from.x[r], row.begin()).out;
            std::fill(end, row.end(), 0.0);
            into.y[static_cast<std::size_t>(firstRow[k] + r)] = from.y[static_cast<std::size_t>(r)];
        }
    });
}

}  // namespace morvale
