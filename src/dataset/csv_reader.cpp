#include "dataset/csv_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "dataset/csv_number.h"
#include "dataset/joined_rows.h"
#include "network/worker_pool.h"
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
    enum class Start : std::uint8_t { file, record };  // only a file may start with a byte-order mark
    CsvCursor(std::string_view text, char delimiter, Start start = Start::file)
        : p_(text.data()), end_(text.data() + text.size()), delimiter_(delimiter) {
        if (start == Start::file && text.starts_with(byteOrderMark)) p_ += byteOrderMark.size();
        skipEmptyLines();
    }

    bool atEnd() const { return p_ == end_; }
    const char* position() const { return p_; }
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

namespace {

// What a reading of records needs to know of the header and the request.
struct RecordPlan {
    RecordPlan(const CsvHeader& header, const CsvRequest& request)
        : header(header),
          request(request),
          roles(fieldRoles(request.columns, header.columnCount)),
          inOrder(readsEveryFieldInOrder(roles)),
          variables(static_cast<int>(request.columns.x.size())) {}
    const CsvHeader& header;
    const CsvRequest& request;
    const std::vector<int> roles;
    const bool inOrder;
    const int variables;
};

// The chosen records from the cursor on into x and y of data, started
// empty; returns how many.
int readRecords(CsvCursor& cursor, const RecordPlan& plan, DataSet& data, CsvReadResult& result) {
    const CsvHeader& header = plan.header;
    const CsvRequest& request = plan.request;
    const std::vector<int>& roles = plan.roles;
    std::vector<double> row(static_cast<std::size_t>(plan.variables) + 1);  // the Y, then the X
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
        bool plainRun = plan.inOrder;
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
        data.x.grow(stored, plan.variables);
        data.y.resize(static_cast<std::size_t>(stored) + 1);
        std::copy(row.begin() + 1, row.end(), data.x[stored].begin() + 1);
        data.y[stored] = row[0];
    }
    return stored;
}

// Room for the records of textBytes of text in its lines: records are at most
// the lines, so the table never moves as it grows; and each one stored takes a
// byte a field at least, whatever the header declares.
void startTable(DataSet& data, const RecordPlan& plan, int lines, std::size_t textBytes) {
    data.x = ObservationTable(0, plan.variables);
    data.y = NumberedVector<double>(1);
    const std::size_t mostStored = textBytes / static_cast<std::size_t>(std::max(plan.header.columnCount, 1)) + 1;
    data.x.reserveRows(
        static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(lines, 0)), mostStored)));
}

// The records read in pieces on the pool's threads, the first piece's into
// data; false, with data unfinished, where a piece holds a fault, which a
// reading on one thread then finds and words with its line.
bool readRecordsInPieces(std::string_view records, const CsvFormat& format, const RecordPlan& plan, DataSet& data,
                         WorkerPool& pool, std::size_t leastPiece, CsvReadResult& result) {
    const std::vector<std::string_view> pieces = csvChunks(records, pool, leastPiece);
    if (pieces.size() == 1) return false;
    std::vector<DataSet> later(pieces.size() - 1, DataSet(0, 0));
    std::vector<CsvReadResult> results(pieces.size());
    std::vector<int> rows(pieces.size());
    std::vector<std::uint8_t> faulty(pieces.size());
    pool.run(pieces.size(), [&](std::size_t k) {
        DataSet& into = k == 0 ? data : later[k - 1];
        // The first piece's table sized for all of them, which are about as long.
        const int lines = lineCount(pieces[k]);
        startTable(into, plan, k == 0 ? lines / 8 * 9 * static_cast<int>(pieces.size()) : lines,
                   k == 0 ? records.size() : pieces[k].size());
        try {
            CsvCursor cursor(pieces[k], format.delimiter, CsvCursor::Start::record);
            rows[k] = readRecords(cursor, plan, into, results[k]);
        } catch (const CsvError&) {
            faulty[k] = 1;
        }
    });
    if (std::ranges::find(faulty, 1) != faulty.end()) return false;
    std::vector<PieceRows> laterRows;
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        result.dropped += results[k].dropped;
        if (k > 0) laterRows.push_back({&later[k - 1], rows[k]});
    }
    joinRows(data, rows[0], laterRows, pool);
    data.observationCount = data.x.rowCount();
    return true;
}

}  // namespace

CsvReadResult readCsvObservations(std::string_view text, const CsvFormat& format, const CsvHeader& header,
                                  const CsvRequest& request, DataSet& data, int threads, std::size_t leastPiece) {
    CsvCursor cursor(text, format.delimiter);
    if (format.header && !cursor.atEnd()) skipRecord(cursor);
    const RecordPlan plan(header, request);
    data.variableCount = plan.variables;
    // Record numbers count from the first record: a range is read on one thread.
    if (threads > 1 && request.firstRow == 1 && request.lastRow == INT_MAX) {
        WorkerPool pool(threads);
        const std::string_view records = text.substr(static_cast<std::size_t>(cursor.position() - text.data()));
        CsvReadResult result;
        if (readRecordsInPieces(records, format, plan, data, pool, leastPiece, result)) return result;
    }
    startTable(data, plan, std::min(lineCount(text), request.lastRow), text.size());
    CsvReadResult result;
    data.observationCount = readRecords(cursor, plan, data, result);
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
