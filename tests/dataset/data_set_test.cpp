/*
 * Checks that the saved copy of a data set and the emptying of its table do not disturb each
 * other. A data set filled past its counts is saved with storeSavedCopies. Then the live table is
 * either overwritten or emptied with clearDataTable, and the saved half is compared with a copy of
 * the original values.
 */
#include "dataset/data_set.h"

#include <gtest/gtest.h>

namespace morvale::test {
namespace {

// Values in every cell, beyond the counts too, so that a copy of only the
// rows and columns in use would show.
DataSet filledData() {
    DataSet data;
    for (int r = 0; r <= data.x.rowCount(); ++r) {
        data.y[r] = 1000.0 + r;
        for (int v = 0; v <= data.x.columnCount(); ++v) data.x[r][v] = 100 * r + v;
    }
    data.variableCount = 2;
    data.observationCount = 10;
    data.trainingCount = 7;
    data.fileName = "/data/gas.dat";
    return data;
}

TEST(DataSetStore, SavedCopiesAreTheWholeTable) {
    DataSet data = filledData();
    storeSavedCopies(data);
    // Taken before the live table is overwritten, as the reference for the saved values.
    const DataSet stored = data;
    data.x.fill(-1.0);
    data.y.fill(-2.0);
    data.variableCount = 24;
    data.observationCount = 150;
    data.trainingCount = 100;
    EXPECT_EQ(data.saved.x, stored.x);
    EXPECT_EQ(data.saved.y, stored.y);
    EXPECT_EQ(data.saved.x[150][24], 15024.0);
    EXPECT_EQ(data.saved.variableCount, 2);
    EXPECT_EQ(data.saved.observationCount, 10);
    EXPECT_EQ(data.saved.trainingCount, 7);
}

TEST(DataSetStore, ClearingEmptiesOnlyTheTable) {
    const DataSet filled = filledData();
    DataSet data = filled;
    storeSavedCopies(data);
    // The second pass clears a table that is already empty; the saved copy, observationCount and
    // the file name must survive that too.
    for (int time = 0; time < 2; ++time) {
        clearDataTable(data);
        EXPECT_EQ(data.x, DataTable{}.x);
        EXPECT_EQ(data.y, DataTable{}.y);
        EXPECT_EQ(data.saved.x, filled.x);
        EXPECT_EQ(data.saved.y, filled.y);
        EXPECT_EQ(data.observationCount, 10);
        EXPECT_EQ(data.saved.trainingCount, 7);
        EXPECT_EQ(data.fileName, "/data/gas.dat");
    }
}

}  // namespace
}  // namespace morvale::test
