// CSV records read in pieces on several threads give what one thread gives:
// the values, the records skipped, and the first fault's message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dataset/csv_reader.h"
#include "network/worker_pool.h"

namespace morvale::test {
namespace {

// Also the largest thread count tried, so cases and cuts grow together when it changes.
constexpr int baseRecords = 50;
// With as many threads as records, a piece starts at almost every record.
constexpr std::size_t tinyPiece = 8;

// A header and records of three fields, the record at index `at` replaced by the case's.
std::string csvWith(int at, const std::string& record) {
    std::string text = "y,\"a\",b\r\n";
    for (int i = 0; i < baseRecords; ++i) {
        // Record 7 reads 7.25,-7,"2". A replacing record brings its own line end, so a case can
        // put in several records, or leave a quote open over all that follows.
        text += i == at ? record
                        : std::to_string(i) + ".25,-" + std::to_string(i) + ",\"" + std::to_string(i % 5) + "\"\r\n";
    }
    return text;
}

struct Outcome {
    DataSet data{0, 0};
    CsvReadResult result;
    std::string error;
};

// Keeps a CsvError's message instead of letting it through, so that a failed read can be compared
// like a good one. On a fault the result stays at its defaults.
Outcome read(const std::string& text, bool dropIncomplete, int threads) {
    Outcome outcome;
    try {
        const CsvFormat format;
        const CsvHeader header = readCsvHeader(text, format);
        CsvRequest request;
        request.columns.y = chooseColumn("y", header.names, header.columnCount);
        request.columns.x = chooseColumns("all", header.names, header.columnCount, request.columns.y);
        request.dropIncomplete = dropIncomplete;
        outcome.result = readCsvObservations(text, format, header, request, outcome.data, threads, tinyPiece);
    } catch (const CsvError& error) {
        outcome.error = error.what();
    }
    return outcome;
}

TEST(CsvReadInPieces, EveryCaseGivesWhatOneThreadGives) {
    // Record 1 lies near the start of the text and record 48 near its end, so a fault can fall in
    // the first pieces or the last.
    constexpr int early = 1;
    constexpr int late = baseRecords - 2;
    struct Case {
        const char* name;
        std::string text;
        bool dropIncomplete = false;
    };
    // With a fault early and another late, the early one must be reported even if the thread with
    // the late piece meets its own first.
    const std::vector<Case> cases = {
        {"clean", csvWith(-1, "")},
        {"a quoted field with line ends late", csvWith(late, "1,\"2\r\n\r\n,\n\",3\r\n")},
        {"quoted line ends early, then a fault late", csvWith(early, "1,\"x\ny\",3\r\n") + "4,NA,5\r\n"},
        {"a doubled quote", csvWith(late, "1,\"a\"\"\nb\",2\r\n")},
        {"not a number late", csvWith(late, "1,NA,3\r\n")},
        {"not a number early and late", csvWith(early, "1,?,3\r\n") + "2,NA,3\r\n"},
        {"too many fields late", csvWith(late, "1,2,3,4\r\n")},
        {"too few fields late", csvWith(late, "1,2\r\n")},
        {"a quote inside a field late", csvWith(late, "1,2\"3,4\r\n")},
        {"a quoted field going on late", csvWith(late, "1,\"2\"3,4\r\n")},
        {"an unclosed quote late", csvWith(late, "1,\"2,3\r\n")},
        {"empty lines between records", csvWith(late, "\r\n\n1,2,3\r\n")},
        {"lone carriage returns", csvWith(late, "1,2,3\r4,5,6\r")},
        {"a byte-order mark inside", csvWith(late,
                                             "\xEF\xBB\xBF"
                                             "1,2,3\r\n")},
        {"incomplete records skipped", csvWith(late, "1,,3\r\n") + "NA,1,2\n", true},
        {"no line end at the end", csvWith(-1, "") + "7,8,9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome one = read(c.text, c.dropIncomplete, 1);
        for (const int threads : {2, 3, baseRecords}) {
            SCOPED_TRACE(threads);
            const Outcome many = read(c.text, c.dropIncomplete, threads);
            EXPECT_EQ(one.error, many.error);
            EXPECT_EQ(one.result.dropped, many.result.dropped);
            EXPECT_EQ(one.data.observationCount, many.data.observationCount);
            EXPECT_EQ(one.data.variableCount, many.data.variableCount);
            // The counts must agree even after a fault; the cells are compared just for reads that
            // ended well.
            if (one.error.empty()) {
                EXPECT_TRUE(one.data.x == many.data.x);
                EXPECT_TRUE(one.data.y == many.data.y);
            }
        }
    }
}

// A piece cut inside a quoted field would only fail and be read again on
// one thread, so the cuts are checked themselves.
TEST(CsvReadInPieces, PiecesStartOutsideQuotedFields) {
    std::string text;
    // Each record holds two line ends inside quotes. A cut after either would start a piece with b
    // or with the doubled quote, not with the 1 that opens a record.
    for (int i = 0; i < baseRecords; ++i) text += "1,\"a\nb\r\n\"\"c\",2\n";
    WorkerPool pool(baseRecords);
    const std::vector<std::string_view> pieces = csvChunks(text, pool, tinyPiece);
    // A single piece would start with 1 whatever the cutting does, and the loop below would prove
    // nothing.
    EXPECT_GT(pieces.size(), 1U);
    for (const std::string_view piece : pieces) EXPECT_TRUE(piece.starts_with("1,")) << piece;
}

}  // namespace
}  // namespace morvale::test
