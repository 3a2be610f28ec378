// The observations: fixed tables of X and Y values with their counts and a
// saved copy of the last accepted data set.
#pragma once

#include <cstdint>
#include <string>

#include "platform/numbered_array.h"

namespace morvale {

constexpr int maxObservations = 150;
constexpr int maxVariables = 24;

// Tables are indexed from 1, slot 0 unused, as the observations and variables are numbered.
using VariableRow = NumberedArray<double, maxVariables + 1>;
using ObservationTable = NumberedArray<VariableRow, maxObservations + 1>;
using OutputColumn = NumberedArray<double, maxObservations + 1>;

// The values of a data set with their counts.
struct DataTable {
    ObservationTable x{};
    OutputColumn y{};
    std::int16_t variableCount = 0;
    std::int16_t observationCount = 0;
    std::int16_t trainingCount = 0;
};

struct DataSet : DataTable {
    std::string fileName;
    DataTable saved;  // the last accepted data set
    bool dataLoaded = false;

    DataTable& table() { return *this; }
    const DataTable& table() const { return *this; }
};

// Counts the tables can hold: variables and observations up to their limits,
// at most as many training rows as observations.
bool hasValidCounts(const DataTable& table);

void storeSavedCopies(DataSet& data);
void restoreSavedCopies(DataSet& data);
void clearDataTable(DataSet& data);

}  // namespace morvale
