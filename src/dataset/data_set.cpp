#include "dataset/data_set.h"

namespace morvale {

bool hasValidCounts(const DataTable& table) {
    return table.variableCount >= 0 && table.variableCount <= maxVariables && table.observationCount >= 0 &&
           table.observationCount <= maxObservations && table.trainingCount >= 0 &&
           table.trainingCount <= table.observationCount;
}

void storeSavedCopies(DataSet& data) { data.saved = data.table(); }

void restoreSavedCopies(DataSet& data) { data.table() = data.saved; }

void clearDataTable(DataSet& data) {
    data.y.fill(0.0);
    for (auto& row : data.x) row.fill(0.0);
    data.dataLoaded = false;
}

}  // namespace morvale
