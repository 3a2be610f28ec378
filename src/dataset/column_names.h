// The names of a data set's columns, as a file's header gives them, and the
// choice of the Y and X columns by name or by position.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace morvale {

// The Y column's name and those of the X variables 1..n in order; all empty
// when the data came without names.
struct ColumnNames {
    std::string y;
    std::vector<std::string> x;

    bool empty() const { return x.empty(); }
    bool operator==(const ColumnNames&) const = default;
};

// X variable number (from 1) by name: "Girth", or "X1" when there are no names.
std::string variableName(const ColumnNames& names, int variable);

// "X1 = Girth" lines and the Y's, for listings that number the variables;
// empty without names.
std::string variableLegend(const ColumnNames& names);

// A choice of columns that cannot be made: an unknown name, a position
// beyond the file, a name used twice. The text names what is wrong.
struct ColumnChoiceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Columns of a record, numbered from 1: the Y (0 for none) and the X in order.
struct ColumnChoice {
    int y = 0;
    std::vector<int> x;
};

// The column of `text`: a number is a position, anything else a name of
// header (which is empty when the file has none).
int chooseColumn(std::string_view text, const std::vector<std::string>& header, int columnCount);

// The column of that name in header, which must hold it once.
int columnNamed(std::string_view name, const std::vector<std::string>& header);

// The X columns of `list`, items separated by commas: names, positions, or
// ranges FIRST:LAST of either; "all" is every column but y.
std::vector<int> chooseColumns(std::string_view list, const std::vector<std::string>& header, int columnCount, int y);

// The names of the chosen columns, empty when header is; ColumnChoiceError
// when a column is chosen twice, or two chosen share a name, or one has none.
ColumnNames namesOf(const ColumnChoice& choice, const std::vector<std::string>& header);

}  // namespace morvale
