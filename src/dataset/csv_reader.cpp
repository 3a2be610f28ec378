#include "dataset/csv_reader.h"

#include <algorithm>
#include <cstring>

#include "dataset/csv_number.h"
#include "platform/quoted_text.h"

namespace morvale {

namespace {

constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
constexpr char quote = '"';
constexpr char carriageReturnChar = '\r';
constexpr char lineFeedChar = '\n';

std::string lineText(int line) { return "line " + std::to_string(line); }

std::string_view trimmedName(std::string_view name) {
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    return name;
}

// The text looked at field by field. An empty line is no record; a line
// ends at CR LF, LF or a lone CR, in a quoted field too.
class CsvCursor {
public:
    CsvCursor(std::string_view text, char delimiter)
        : p_(text.data()), end_(text.data() + text.size()), delimiter_(delimiter) {
        if (text.starts_with(byteOrderMark)) p_ += byteOrderMark.size();
        skipEmptyLines();
    }

    bool atEnd() const { return p_ == end_; }
    int line() const { return line_; }

    // The field at the cursor, which is left on what ends it. Valid until
    // the next call.
    std::string_view field() {
        if (p_ != end_ && *p_ == quote) return quotedField();
        const char* start = p_;
        while (p_ != end_ && *p_ != delimiter_ && *p_ != carriageReturnChar && *p_ != lineFeedChar) {
            if (*p_ == quote) throw CsvError(lineText(line_) + ": a quote inside a field that does not start with one");
            ++p_;
        }
        return {start, p_};
    }

    // A plain number that is the whole field, quoted or not, the cursor moved
    // past it; false with the cursor unmoved for any other field.
    bool plainNumber(double& value) {
        const bool quoted = p_ != end_ && *p_ == quote;
        const char* after = parsePlainNumber(quoted ? p_ + 1 : p_, end_, value);
        if (after == nullptr) return false;
        if (quoted) {
            if (after == end_ || *after != quote) return false;
            ++after;
        }
        if (!endsField(after)) return false;
        p_ = after;
        return true;
    }

    // Unquoted plain numbers, each followed by the delimiter, into
    // cells[0..most - 1]; returns how many, the cursor past the last one's
    // delimiter. Most fields of a large file are read here.
    int plainFields(double* cells, int most) {
        int count = 0;
        while (count < most) {
            double value = 0;
            const char* after = parsePlainNumber(p_, end_, value);
            if (after == nullptr || after == end_ || *after != delimiter_) break;
            cells[count++] = value;
            p_ = after + 1;
        }
        return count;
    }

    // Past the delimiter after a field: false at the end of the record.
    bool nextField() {
        if (p_ == end_ || *p_ != delimiter_) return false;
        ++p_;
        return true;
    }

    void endRecord() {
        skipLineEnd();
        skipEmptyLines();
    }

private:
    bool endsField(const char* p) const {
        return p == end_ || *p == delimiter_ || *p == carriageReturnChar || *p == lineFeedChar;
    }

    void skipLineEnd() {
        if (p_ != end_ && *p_ == carriageReturnChar) ++p_;
        if (p_ != end_ && *p_ == lineFeedChar) ++p_;
        ++line_;
    }

    void skipEmptyLines() {
        while (p_ != end_ && (*p_ == carriageReturnChar || *p_ == lineFeedChar)) skipLineEnd();
    }

    void countLines(const char* first, const char* last) {
        for (const char* c = first; c != last; ++c) {
            if (*c == lineFeedChar || (*c == carriageReturnChar && (c + 1 == last || c[1] != lineFeedChar))) ++line_;
        }
    }

    std::string_view quotedField() {
        const int startLine = line_;
        const char* start = ++p_;
        bool unescaped = false;
        scratch_.clear();
        while (true) {
            const auto* closing = static_cast<const char*>(std::memchr(p_, quote, static_cast<std::size_t>(end_ - p_)));
            if (closing == nullptr) throw CsvError(lineText(startLine) + ": a quoted field is not closed");
            countLines(p_, closing);
            if (closing + 1 != end_ && closing[1] == quote) {  // a doubled quote stands for one
                scratch_.append(start, closing + 1);
                p_ = start = closing + 2;
                unescaped = true;
                continue;
            }
            p_ = closing + 1;
            if (!endsField(p_)) throw CsvError(lineText(line_) + ": a quoted field goes on after its closing quote");
            if (!unescaped) return {start, closing};
            scratch_.append(start, closing);
            return scratch_;
        }
    }

    const char* p_;
    const char* end_;
    char delimiter_;
    int line_ = 1;
    std::string scratch_;
};

std::string columnText(const CsvHeader& header, int column) {
    if (header.names.empty()) return "column " + std::to_string(column);
    return "column " + quotedForMessage(header.names[static_cast<std::size_t>(column - 1)]);
}

std::string cellProblem(int line, const CsvHeader& header, int column, std::string_view text) {
    const std::string where = lineText(line) + ", " + columnText(header, column) + ": ";
    if (text.find_first_not_of(" \t") == std::string_view::npos) return where + "the cell is empty";
    return where + quotedForMessage(text) + " is not a number";
}

std::string firstRecordText(const CsvHeader& header) {
    return header.names.empty() ? "the first record" : "the header";
}

std::string fieldCountProblem(int line, int fields, const CsvHeader& header) {
    return lineText(line) + " has " + std::to_string(fields) + (fields == 1 ? " field, " : " fields, ") +
           firstRecordText(header) + " " + std::to_string(header.columnCount);
}

// At least the records of the text; memchr, as it scans a word or more at a time.
int lineCount(std::string_view text) {
    int lines = 1;
    for (const char* p = text.data(); lines < INT_MAX; ++p, ++lines) {
        p = static_cast<const char*>(
            std::memchr(p, lineFeedChar, static_cast<std::size_t>(text.data() + text.size() - p)));
        if (p == nullptr) break;
    }
    return lines;
}

void skipRecord(CsvCursor& cursor) {
    do cursor.field();
    while (cursor.nextField());
    cursor.endRecord();
}

// The fault of a chosen cell, with its place for a caller that shows it.
CsvError badCellError(int line, const CsvHeader& header, int column, std::string_view text) {
    const bool empty = text.find_first_not_of(" \t") == std::string_view::npos;
    return {cellProblem(line, header, column, text), CsvBadCell{line, column, empty}};
}

// What each field of a record is for: 0 nothing, -1 the Y, k the X variable k.
constexpr int yRole = -1;
std::vector<int> fieldRoles(const ColumnChoice& columns, int columnCount) {
    std::vector<int> roles(static_cast<std::size_t>(columnCount) + 1, 0);
    if (columns.y > 0) roles[static_cast<std::size_t>(columns.y)] = yRole;
    for (std::size_t k = 0; k < columns.x.size(); ++k)
        roles[static_cast<std::size_t>(columns.x[k])] = static_cast<int>(k + 1);
    return roles;
}

// Whether every field is read, the X in order: then the X fields between two
// others of a role of their own follow one another in the row.
bool readsEveryFieldInOrder(const std::vector<int>& roles) {
    int x = 0;
    for (std::size_t column = 1; column < roles.size(); ++column) {
        if (roles[column] != yRole && roles[column] != ++x) return false;
    }
    return true;
}

}  // namespace

bool isCsvFileName(std::string_view fileName) { return fileName.ends_with(".csv") || fileName.ends_with(".tsv"); }

char delimiterForName(std::string_view fileName) { return fileName.ends_with(".tsv") ? '\t' : ','; }

CsvHeader readCsvHeader(std::string_view text, const CsvFormat& format) {
    CsvCursor cursor(text, format.delimiter);
    if (cursor.atEnd()) throw CsvError("the file is empty");
    CsvHeader header;
    const int line = cursor.line();
    do {
        const std::string_view field = cursor.field();
        ++header.columnCount;
        if (!format.header) continue;
        // A name goes into messages, exports and JSON, each of which needs text.
        if (const auto invalid = invalidUtf8At(field)) {
            throw CsvError(lineText(line) + ", column " + std::to_string(header.columnCount) + ": the name " +
                           quotedForMessage(field) + " is not UTF-8 text (byte " + std::to_string(*invalid + 1) + ")");
        }
        header.names.emplace_back(trimmedName(field));
    } while (cursor.nextField());
    return header;
}

CsvReadResult readCsvObservations(std::string_view text, const CsvFormat& format, const CsvHeader& header,
                                  const CsvRequest& request, DataSet& data) {
    CsvCursor cursor(text, format.delimiter);
    if (format.header && !cursor.atEnd()) skipRecord(cursor);
    const std::vector<int> roles = fieldRoles(request.columns, header.columnCount);
    const bool inOrder = readsEveryFieldInOrder(roles);
    const int variables = static_cast<int>(request.columns.x.size());
    data.x = ObservationTable(0, variables);
    data.y = NumberedVector<double>(1);
    // Records are at most the lines, so the table never moves as it grows; and
    // each one stored takes a byte a field at least, whatever the header declares.
    const std::size_t mostStored = text.size() / static_cast<std::size_t>(std::max(header.columnCount, 1)) + 1;
    data.x.reserveRows(
        std::min({lineCount(text), request.lastRow, static_cast<int>(std::min<std::size_t>(mostStored, INT_MAX))}));
    std::vector<double> row(static_cast<std::size_t>(variables) + 1);  // the Y, then the X
    CsvReadResult result;
    int stored = 0;
    for (int record = 1; !cursor.atEnd() && record <= request.lastRow; ++record) {
        if (record < request.firstRow) {
            skipRecord(cursor);
            continue;
        }
        const int line = cursor.line();
        int column = 0;
        bool complete = true;
        // Until a field of another kind, quoted for one, comes in the record.
        bool plainRun = inOrder;
        do {
            if (plainRun && column + 1 < header.columnCount && roles[static_cast<std::size_t>(column + 1)] != yRole) {
                // The X fields up to the Y or the last field, which the steps below take.
                const int until = request.columns.y > column ? request.columns.y : header.columnCount;
                const int role = roles[static_cast<std::size_t>(column + 1)];
                const int most = until - column - 1;
                const int taken = cursor.plainFields(&row[static_cast<std::size_t>(role)], most);
                column += taken;
                plainRun = taken == most;
            }
            if (++column > header.columnCount) {
                throw CsvError(lineText(line) + " has more fields than " + firstRecordText(header) + " (" +
                               std::to_string(header.columnCount) + ")");
            }
            const int role = roles[static_cast<std::size_t>(column)];
            if (role == 0) {
                cursor.field();
                continue;
            }
            double value = 0;
            if (!cursor.plainNumber(value)) {
                const int fieldLine = cursor.line();
                const std::string_view field = cursor.field();
                const std::optional<double> number = parseCsvNumber(field);
                if (!number && !request.dropIncomplete) throw badCellError(fieldLine, header, column, field);
                complete = complete && number.has_value();
                value = number.value_or(0.0);
            }
            (role == yRole ? row[0] : row[static_cast<std::size_t>(role)]) = value;
        } while (cursor.nextField());
        cursor.endRecord();
        if (column < header.columnCount) {
            if (!request.dropIncomplete) throw CsvError(fieldCountProblem(line, column, header));
            complete = false;
        }
        if (!complete) {
            ++result.dropped;
            continue;
        }
        ++stored;
        data.x.grow(stored, variables);
        data.y.resize(static_cast<std::size_t>(stored) + 1);
        std::copy(row.begin() + 1, row.end(), data.x[stored].begin() + 1);
        data.y[stored] = row[0];
    }
    data.observationCount = stored;
    data.variableCount = variables;
    return result;
}

std::vector<std::vector<std::string>> splitCsv(std::string_view text, char delimiter) {
    std::vector<std::vector<std::string>> records;
    CsvCursor cursor(text, delimiter);
    while (!cursor.atEnd()) {
        std::vector<std::string>& fields = records.emplace_back();
        do fields.emplace_back(cursor.field());
        while (cursor.nextField());
        cursor.endRecord();
    }
    return records;
}

}  // namespace morvale
