#include "dataset/data_set.h"

namespace morvale {

void storeSavedCopies(DataSet& data) {
    data.savedX = data.x;
    data.savedY = data.y;
    data.savedVariableCount = data.variableCount;
    data.savedObservationCount = data.observationCount;
    data.savedTrainingCount = data.trainingCount;
}

void restoreSavedCopies(DataSet& data) {
    data.x = data.savedX;
    data.y = data.savedY;
    data.variableCount = data.savedVariableCount;
    data.observationCount = data.savedObservationCount;
    data.trainingCount = data.savedTrainingCount;
}

void clearDataTable(DataSet& data) {
    data.y.fill(0.0);
    for (auto& row : data.x) row.fill(0.0);
    data.dataLoaded = false;
}

}  // namespace morvale
