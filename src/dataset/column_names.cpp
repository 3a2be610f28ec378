/*
 * Resolves what a user typed into column numbers, then into names from the header. chooseColumns
 * splits a list and hands each part to chooseColumn, which takes digits as a position and passes
 * other text to columnNamed. namesOf runs last, on the finished choice, and is where a column
 * chosen twice is refused. Column numbers count from 1 throughout, so each index into a header is
 * one less.
 */
#include "dataset/column_names.h"

#include <algorithm>
#include <charconv>
#include <unordered_map>

#include "platform/quoted_text.h"

namespace morvale {

namespace {

std::string quoted(std::string_view name) { return quotedForMessage(name); }

// Strips spaces only, not tabs; text of nothing but spaces becomes empty.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Only digits count, so "-1" or "+3" is looked up as a name.
bool isPosition(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string variableName(const ColumnNames& names, int variable) {
    // Variable 0 would wrap round to a huge index, fail the size test and come out as "X0" without
    // reading outside the names.
    const auto index = static_cast<std::size_t>(variable - 1);
    return index < names.x.size() ? names.x[index] : "X" + std::to_string(variable);
}

std::string variableLegend(const ColumnNames& names) {
    if (names.empty()) return "";
    std::string text = "Y = " + withControlsEscaped(names.y) + "\n";
    for (std::size_t i = 0; i < names.x.size(); ++i) {
        text += "X" + std::to_string(i + 1) + " = " + withControlsEscaped(names.x[i]) + "\n";
    }
    return text + "\n";
}

int columnNamed(std::string_view name, const std::vector<std::string>& header) {
    if (header.empty()) {
        throw ColumnChoiceError("no column is named " + quoted(name) + ": the file has no header; give positions");
    }
    const auto found = std::find(header.begin(), header.end(), name);
    if (found == header.end()) {
        throw ColumnChoiceError("no column is named " + quoted(name) + "; the columns are " + quotedList(header));
    }
    const int column = static_cast<int>(found - header.begin()) + 1;
    // The search goes on after the first match: with the header a, b, a, the name "a" is refused
    // as columns 1 and 3, not silently taken as 1.
    if (const auto other = std::find(found + 1, header.end(), name); other != header.end()) {
        throw ColumnChoiceError("columns " + std::to_string(column) + " and " +
                                std::to_string(other - header.begin() + 1) + " are both named " + quoted(name));
    }
    return column;
}

int chooseColumn(std::string_view text, const std::vector<std::string>& header, int columnCount) {
    text = trimmed(text);
    if (isPosition(text)) {
        int position = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
        // Digits too long for an int set error, so they are refused like any position beyond the
        // file.
        if (error != std::errc{} || position < 1 || position > columnCount) {
            throw ColumnChoiceError("there is no column " + std::string(text) + ": the file has " +
                                    std::to_string(columnCount));
        }
        return position;
    }
    return columnNamed(text, header);
}

std::vector<int> chooseColumns(std::string_view list, const std::vector<std::string>& header, int columnCount, int y) {
    std::vector<int> columns;
    if (trimmed(list) == "all") {
        for (int c = 1; c <= columnCount; ++c) {
            if (c != y) columns.push_back(c);
        }
        return columns;
    }
    while (true) {
        const std::size_t comma = list.find(',');
        // Without a comma left, comma is npos and substr takes the whole rest, which makes this
        // the last item.
        const std::string_view item = list.substr(0, comma);
        const std::size_t colon = item.find(':');
        if (colon == std::string_view::npos) {
            columns.push_back(chooseColumn(item, header, columnCount));
        } else {
            const int first = chooseColumn(item.substr(0, colon), header, columnCount);
            const int last = chooseColumn(item.substr(colon + 1), header, columnCount);
            if (last < first) throw ColumnChoiceError("the range " + quoted(trimmed(item)) + " runs backwards");
            for (int c = first; c <= last; ++c) {
                // A range passes over the Y: "1:4,6" with y at 2 gives 1, 3, 4, 6. A single item
                // that is the Y is kept, and namesOf then refuses it as chosen twice.
                if (c != y) columns.push_back(c);
            }
        }
        if (comma == std::string_view::npos) break;
        list.remove_prefix(comma + 1);
    }
    return columns;
}

ColumnNames namesOf(const ColumnChoice& choice, const std::vector<std::string>& header) {
    std::vector<int> columns = choice.x;
    if (choice.y > 0) columns.push_back(choice.y);
    // Sorting a copy brings equal numbers together for adjacent_find, while choice.x keeps the
    // order that numbers the variables. This runs before the header test, so repeats are refused
    // in files without names too.
    std::ranges::sort(columns);
    if (const auto twice = std::ranges::adjacent_find(columns); twice != columns.end()) {
        throw ColumnChoiceError("column " + std::to_string(*twice) + " is chosen twice");
    }
    if (header.empty()) return {};
    // The keys view strings of header, which outlives the map, so nothing is copied for the
    // lookup.
    std::unordered_map<std::string_view, int> seen;
    auto nameOf = [&](int column) {
        // Nothing here checks the range: each column must lie between 1 and the header's size, as
        // chooseColumn ensures when columnCount matches the header.
        const std::string& name = header[static_cast<std::size_t>(column - 1)];
        if (name.empty()) throw ColumnChoiceError("column " + std::to_string(column) + " has no name in the header");
        const auto [place, fresh] = seen.emplace(name, column);
        if (!fresh) {
            throw ColumnChoiceError("columns " + std::to_string(place->second) + " and " + std::to_string(column) +
                                    " are both named " + quoted(name));
        }
        return name;
    };
    ColumnNames names;
    if (choice.y > 0) names.y = nameOf(choice.y);
    for (const int column : choice.x) names.x.push_back(nameOf(column));
    return names;
}

}  // namespace morvale
