/*
 * Plants distinct marker values that later tests can look for.
 */
#include "support/earlier_data.h"

namespace morvale::test {

void loadEarlierData(Workspace& ws) {
    DataSet& data = ws.data;
    data.x[1][1] = 42;
    data.y[1] = 41;
    data.x[30][5] = 43;
    data.x[150][24] = 44;
    data.variableCount = 5;
    data.observationCount = 30;
    data.trainingCount = 20;
    data.fileName = "/earlier.dat";
    // Comes after the assignments, so that the saved copies include them.
    storeSavedCopies(data);
    ws.dataLoaded = true;
}

}  // namespace morvale::test
