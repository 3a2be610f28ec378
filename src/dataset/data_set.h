// The observations: tables of X and Y values with their counts and a saved
// copy of the last accepted data set.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "dataset/column_names.h"
#include "platform/numbered_array.h"

namespace morvale {

// The interactive program's tables; its reader, dialogs and network file
// hold no more. The command line sizes its tables to the data.
constexpr int maxObservations = 150;
constexpr int maxVariables = 24;

// X values of one observation, indexed by variable number 1..24.
using VariableRow = NumberedArray<double, maxVariables + 1>;

// Makes the elements of a vector without setting them, unless given a
// value: a table a reader fills whole is not zeroed first.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UnsetAllocator<U>;
    };
    UnsetAllocator() = default;
    template <class U>
    explicit UnsetAllocator(const UnsetAllocator<U>&) noexcept {}
    template <class U>
    void construct(U* p) noexcept {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Arguments>
    void construct(U* p, Arguments&&... arguments) {
        ::new (static_cast<void*>(p)) U(std::forward<Arguments>(arguments)...);
    }
};

// Observations 1..rowCount of variables 1..columnCount in one block, row
// after row, indexed table[r][c]; row 0 and column 0 are unused, as the
// numbering starts at 1.
class ObservationTable {
public:
    ObservationTable() = default;
    ObservationTable(int rows, int columns);  // every value 0

    template <std::integral Index>
    NumberedSpan<double> operator[](Index r) {
        return NumberedSpan<double>(std::span(cells_).subspan(static_cast<std::size_t>(r) * stride(), rowLength()));
    }
    template <std::integral Index>
    NumberedSpan<const double> operator[](Index r) const {
        return NumberedSpan<const double>(
            std::span(cells_).subspan(static_cast<std::size_t>(r) * stride(), rowLength()));
    }

    int rowCount() const { return rows_; }
    int columnCount() const { return columns_; }
    // Element (r, c) is at cells()[r * stride() + c]; a row may have room
    // beyond its columns.
    std::size_t stride() const { return static_cast<std::size_t>(columnRoom_) + 1; }
    const double* cells() const { return cells_.data(); }
    std::size_t bytes() const { return cells_.size() * sizeof(double); }

    // Room for at least rows and columns, every value kept; new ones are 0.
    // Rows and columns are each added at an amortised constant cost per cell.
    void grow(int rows, int columns);
    void fill(double value);  // the size kept
    // Room for rows rows without moving the values when they are grown to.
    void reserveRows(int rows);
    // The same, each row's room cut to its columns first: a table widened a
    // column at a time has room for up to twice them, which a large table
    // would fill and carry as it is read.
    void reserveRowsOfColumns(int rows);
    // Rows up to rows whose cells, the room beyond the columns among them,
    // the caller sets, every one, through rowWithRoom: so that several
    // threads can fill a large table at once.
    void growUnset(int rows);
    std::span<double> rowWithRoom(int r) {
        return std::span(cells_).subspan(static_cast<std::size_t>(r) * stride(), stride());
    }

    bool operator==(const ObservationTable& other) const;

private:
    std::size_t rowLength() const { return static_cast<std::size_t>(columns_) + 1; }

    std::vector<double, UnsetAllocator<double>> cells_;
    int rows_ = 0, columns_ = 0;
    int columnRoom_ = 0;  // columns a row has room for
};

// The values of a data set with their counts.
struct DataTable {
    ObservationTable x;
    NumberedVector<double> y;  // y[r], r = 1..rowCount of x
    int variableCount = 0;
    int observationCount = 0;
    int trainingCount = 0;

    DataTable() : DataTable(maxObservations, maxVariables) {}
    // Tables for observations 1..observations of variables 1..variables, all 0.
    DataTable(int observations, int variables);
};

struct DataSet : DataTable {
    std::string fileName;
    ColumnNames names;  // of the file's Y and X columns; empty when it has none
    int yColumn = 0;    // the Y's column in the file, 0 when not known
    // Set when incomplete records were skipped as they were read: how many.
    std::optional<int> droppedRecords;
    std::vector<int> recordNumbers;      // each row's record in the file where records were skipped
    std::vector<std::string> rowLabels;  // each row's text of a column carried beside it
    DataTable saved;                     // the last accepted data set

    DataSet() = default;
    DataSet(int observations, int variables) : DataTable(observations, variables), saved(observations, variables) {}

    DataTable& table() { return *this; }
    const DataTable& table() const { return *this; }
};

// Row r's number in the file: its record, its time in a series, or r.
inline int recordNumber(const DataSet& data, int r) {
    return data.recordNumbers.empty() ? r : data.recordNumbers[static_cast<std::size_t>(r) - 1];
}

// Counts the tables can hold: variables and observations up to their sizes,
// at most as many training rows as observations.
bool hasValidCounts(const DataTable& table);

void storeSavedCopies(DataSet& data);
void clearDataTable(DataSet& data);  // x and y all 0

}  // namespace morvale
