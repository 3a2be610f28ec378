/*
 * Checks the CSV reader from the bottom up: the splitting into fields, the choice of columns, the
 * reading of observations and the conversion of a cell to a double. Two outside references back
 * the expected values: libcsv for the splitting and std::from_chars for the numbers. Most reads go
 * through readCsv, which takes the header first, chooses columns against it and then reads the
 * cells. Refusals are compared by their full message, so a changed wording has to be changed here
 * too.
 */
#include "dataset/csv_reader.h"

#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <clocale>
#include <locale>
#include <random>

#include <csv.h>

#include "dataset/csv_number.h"

namespace morvale::test {
namespace {

using Records = std::vector<std::vector<std::string>>;

// One text with the records it must split into. The cases run twice, against these records and
// against libcsv, so a new case has to suit both.
struct SplitCase {
    std::string name;
    std::string text;
    char delimiter;
    Records records;
};

// The edge cases of RFC 4180 and of files as spreadsheets write them.
const std::vector<SplitCase> splitCases = {
    {"Plain", "a,b\n1,2\n", ',', {{"a", "b"}, {"1", "2"}}},
    {"CrLf", "a,b\r\n1,2\r\n", ',', {{"a", "b"}, {"1", "2"}}},
    {"LoneCr", "a,b\r1,2\r", ',', {{"a", "b"}, {"1", "2"}}},
    {"NoLastLineEnd", "a,b\n1,2", ',', {{"a", "b"}, {"1", "2"}}},
    {"ByteOrderMark",
     "\xEF\xBB\xBF"
     "a,b\n1,2\n",
     ',',
     {{"a", "b"}, {"1", "2"}}},
    {"EmptyLinesAreNoRecords", "\n\na,b\r\n\r\n1,2\n\n", ',', {{"a", "b"}, {"1", "2"}}},
    {"Quoted", "\"a\",\"b\"\n", ',', {{"a", "b"}}},
    {"DoubledQuotes", "\"say \"\"hi\"\"\",\"\"\"\"\n", ',', {{"say \"hi\"", "\""}}},
    {"EmbeddedDelimiter", "\"a,b\",c\n", ',', {{"a,b", "c"}}},
    {"EmbeddedNewlines", "\"a\nb\",\"c\r\nd\"\n1,2\n", ',', {{"a\nb", "c\r\nd"}, {"1", "2"}}},
    {"EmptyFields", ",,\n\"\",x,\n", ',', {{"", "", ""}, {"", "x", ""}}},
    {"RaggedRecords", "a,b,c\n1\n1,2,3,4\n", ',', {{"a", "b", "c"}, {"1"}, {"1", "2", "3", "4"}}},
    {"HeaderOnly", "a,b\n", ',', {{"a", "b"}}},
    {"Tab", "a\tb,c\n1\t2\n", '\t', {{"a", "b,c"}, {"1", "2"}}},
    {"Semicolon", "a;b\n1,5;2\n", ';', {{"a", "b"}, {"1,5", "2"}}},
};

// Carries no state of its own; it just hands each SplitCase to the two TEST_P bodies.
class CsvSplit : public testing::TestWithParam<SplitCase> {};

TEST_P(CsvSplit, GivesTheFieldsOfEachRecord) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(splitCsv(c.text, c.delimiter), c.records);
}

// libcsv, a splitter many programs rely on, agrees on every case.
struct LibcsvRecords {
    // Starts with one empty record, so that the first field has a record to go into.
    Records records{{}};
};

Records splitWithLibcsv(const std::string& text, char delimiter) {
    LibcsvRecords sink;
    csv_parser parser;
    // Without the strict flags libcsv would let stray quotes pass, and csv_fini would accept a
    // quoted field still open at the end.
    csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI);
    csv_set_delim(&parser, static_cast<unsigned char>(delimiter));
    // Lambdas without captures turn into the plain function pointers libcsv takes, so the sink
    // travels through the void pointer. The size is needed because the field's bytes need not end
    // in a null.
    auto field = [](void* data, std::size_t size, void* out) {
        static_cast<LibcsvRecords*>(out)->records.back().emplace_back(static_cast<const char*>(data), size);
    };
    // The end of a record opens the next one, which leaves an empty record after the last.
    auto record = [](int, void* out) { static_cast<LibcsvRecords*>(out)->records.emplace_back(); };
    // libcsv would take a byte-order mark for part of the first field, so it is cut off here;
    // splitCsv gets the text with the mark.
    const std::string_view body =
        std::string_view(text).starts_with("\xEF\xBB\xBF") ? std::string_view(text).substr(3) : text;
    // csv_parse returns the bytes it has handled; fewer than given means it stopped at an error.
    EXPECT_EQ(csv_parse(&parser, body.data(), body.size(), field, record, &sink), body.size());
    // A last record without a line end, as in "a,b\n1,2", reaches the callbacks only through
    // csv_fini.
    EXPECT_EQ(csv_fini(&parser, field, record, &sink), 0);
    csv_free(&parser);
    // Drops the empty record opened after the last one: two lines make two record calls and three
    // entries.
    sink.records.pop_back();
    return sink.records;
}

TEST_P(CsvSplit, AgreesWithLibcsv) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(splitCsv(c.text, c.delimiter), splitWithLibcsv(c.text, c.delimiter));
}

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(EdgeCases, CsvSplit, testing::ValuesIn(splitCases),
                         [](const auto& info) { return info.param.name; });

// Can share the name CsvSplit with the TEST_P suite, since that one is registered under the prefix
// EdgeCases.
TEST(CsvSplit, RefusesBrokenQuotesNamingTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"a\n\"b\nc", "line 2: a quoted field is not closed"},
        {"a\nb\"c\n", "line 2: a quote inside a field that does not start with one"},
        {"a\n\"x\ny\"z,1\n", "line 3: a quoted field goes on after its closing quote"},
    };
    for (const auto& [text, message] : cases) {
        try {
            splitCsv(text, ',');
            ADD_FAILURE() << "no error for " << text;
        } catch (const CsvError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}

struct CsvReading {
    CsvReadResult result;
    DataSet data{0, 0};
    ColumnNames names;
};

// Goes through the reader's steps in the order they depend on: the header gives the names, the Y
// is chosen before the X because "all" leaves it out, and namesOf can refuse a choice before any
// cell is read.
CsvReading readCsv(const std::string& text, const std::string& y, const std::string& x, bool dropIncomplete = false,
                   CsvFormat format = {}) {
    CsvReading read;
    const CsvHeader header = readCsvHeader(text, format);
    CsvRequest request;
    request.columns.y = chooseColumn(y, header.names, header.columnCount);
    request.columns.x = chooseColumns(x, header.names, header.columnCount, request.columns.y);
    request.dropIncomplete = dropIncomplete;
    read.names = namesOf(request.columns, header.names);
    read.result = readCsvObservations(text, format, header, request, read.data);
    return read;
}

TEST(CsvRead, TakesTheColumnsByNameInTheOrderAsked) {
    // The id column holds text and is not chosen, so it must not disturb the read. The blanks in "
    // 3 " are dropped even though they stand inside quotes.
    const CsvReading r = readCsv("id,h,\"g\"\r\nA,1.5,\"-2\"\r\n\"B\",\" 3 \",4e2\r\n", "g", "h");
    EXPECT_EQ(r.names, (ColumnNames{"g", {"h"}}));
    ASSERT_EQ(r.data.observationCount, 2);
    EXPECT_EQ(r.data.variableCount, 1);
    EXPECT_EQ(r.data.y[1], -2.0);
    EXPECT_EQ(r.data.x[1][1], 1.5);
    EXPECT_EQ(r.data.y[2], 400.0);
    EXPECT_EQ(r.data.x[2][1], 3.0);
}

TEST(CsvRead, AllXAreEveryColumnButTheY) {
    // Leaving out b makes c the second X, although it is the third column of the file.
    const CsvReading r = readCsv("a,b,c\n1,2,3\n", "b", "all");
    EXPECT_EQ(r.names, (ColumnNames{"b", {"a", "c"}}));
    EXPECT_EQ(r.data.x[1][2], 3.0);
}

TEST(CsvRead, WithoutAHeaderColumnsArePositionsAndHaveNoNames) {
    // Without a header the first line is already an observation, so two lines give two.
    const CsvReading r = readCsv("1;2;3\n4;5;6\n", "3", "1:2", false, {';', false});
    EXPECT_TRUE(r.names.empty());
    EXPECT_EQ(r.data.observationCount, 2);
    EXPECT_EQ(r.data.y[2], 6.0);
    EXPECT_EQ(r.data.x[2][2], 5.0);
}

TEST(CsvRead, HeaderOnlyHoldsNoObservations) { EXPECT_EQ(readCsv("a,b\r\n", "a", "b").data.observationCount, 0); }

// Takes the two error types the reader and the column choice throw. Any other exception passes
// through and fails the test that called.
void expectError(const std::function<void()>& read, const std::string& message) {
    try {
        read();
        ADD_FAILURE() << "no error, expected " << message;
    } catch (const CsvError& error) {
        EXPECT_EQ(error.what(), message);
    } catch (const ColumnChoiceError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

TEST(CsvRead, MissingAndBadCellsNameTheLineTheColumnAndTheText) {
    const std::string header = "y,\"Girth\",note\n1,2,x\n";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"3,,x\n", "line 3, column \"Girth\": the cell is empty"},
        {"3, ,x\n", "line 3, column \"Girth\": the cell is empty"},
        {"3,NA,x\n", "line 3, column \"Girth\": \"NA\" is not a number"},
        {"3,NaN,x\n", "line 3, column \"Girth\": \"NaN\" is not a number"},
        {"3,inf,x\n", "line 3, column \"Girth\": \"inf\" is not a number"},
        {"3,1e999,x\n", "line 3, column \"Girth\": \"1e999\" is not a number"},
        {"3,\"1,5\",x\n", "line 3, column \"Girth\": \"1,5\" is not a number"},
        {"3,\"1\"\"2\",x\n", "line 3, column \"Girth\": \"1\\\"2\" is not a number"},
        {"3,4,\"x\r\ny\"\n5,?,x\n", "line 5, column \"Girth\": \"?\" is not a number"},
        {"3\n", "line 3 has 1 field, the header 3"},
        {"3,4,x,5\n", "line 3 has more fields than the header (3)"},
    };
    for (const auto& [rows, message] : cases) {
        expectError([&] { readCsv(header + rows, "y", "Girth"); }, message);
    }
    // Only chosen cells are numbers: the note column may hold anything.
    EXPECT_EQ(readCsv(header, "y", "Girth").data.observationCount, 1);
    // With no header the first line can be at fault, and the column goes by its position.
    expectError([&] { readCsv("1,NA\n", "1", "2", false, {',', false}); }, "line 1, column 2: \"NA\" is not a number");
}

TEST(CsvRead, DropIncompleteSkipsAndCountsTheRecords) {
    // The three skipped records have an empty Y, a missing field and a text cell; without
    // dropIncomplete each would stop the read.
    const CsvReading r = readCsv("y,x\n1,2\n,3\n4\n5,NA\n6,7\n", "y", "x", true);
    EXPECT_EQ(r.result.dropped, 3);
    ASSERT_EQ(r.data.observationCount, 2);
    EXPECT_EQ(r.data.y[2], 6.0);
    EXPECT_EQ(r.data.x[2][1], 7.0);
    // The table itself must shrink to the records kept, not just the count beside it.
    EXPECT_EQ(r.data.x.rowCount(), 2);
}

TEST(ColumnChoice, RefusalsNameTheFilesColumns) {
    // Holds a name used twice and an empty one, the two kinds of column that a name cannot pick
    // out.
    const std::vector<std::string> header = {"a", "b", "b", ""};
    // The calls are wrapped in lambdas so that they throw inside expectError and not while the
    // list is built.
    const std::vector<std::pair<std::function<void()>, std::string>> cases = {
        {[&] { chooseColumn("z", header, 4); }, "no column is named \"z\"; the columns are \"a\", \"b\", \"b\", \"\""},
        {[&] { chooseColumn("b", header, 4); }, "columns 2 and 3 are both named \"b\""},
        {[&] { chooseColumn("5", header, 4); }, "there is no column 5: the file has 4"},
        {[&] { chooseColumn("z", {}, 4); }, "no column is named \"z\": the file has no header; give positions"},
        {[&] { chooseColumns("3:2", header, 4, 1); }, "the range \"3:2\" runs backwards"},
        {[&] {
             namesOf({1, {2, 3}}, header);
         },
         "columns 2 and 3 are both named \"b\""},
        {[&] {
             namesOf({1, {4}}, header);
         },
         "column 4 has no name in the header"},
        {[&] {
             namesOf({1, {2, 1}}, header);
         },
         "column 1 is chosen twice"},
    };
    for (const auto& [choose, message] : cases) expectError(choose, message);
    // A range may mix a name and a position: a:3 covers columns 1 to 3, the Y's column 2 is left
    // out, and 4 follows.
    EXPECT_EQ(chooseColumns("a:3, 4", header, 4, 2), (std::vector<int>{1, 3, 4}));
}

TEST(CsvNumber, ReadsDecimalTextOnly) {
    // A leading plus is taken here although from_chars refuses one. A comma, a hexadecimal prefix,
    // or words such as nan that from_chars would read are not numbers.
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"1.5", 1.5},           {"+2", 2.0},           {"-0.25", -0.25},
        {" 7 ", 7.0},           {".5", 0.5},           {"5.", 5.0},
        {"1e3", 1e3},           {"-1.5E-2", -1.5e-2},  {"", std::nullopt},
        {"NA", std::nullopt},   {"nan", std::nullopt}, {"-inf", std::nullopt},
        {"0x10", std::nullopt}, {"1,5", std::nullopt}, {"+-1", std::nullopt},
        {"1 2", std::nullopt},  {".", std::nullopt}};
    for (const auto& [text, value] : cases) EXPECT_EQ(parseCsvNumber(text), value) << text;
}

// A value a double cannot hold is not a number, one too small for it no more than one too large.
TEST(CsvNumber, RangeAsFromChars) {
    // -2.4703282292062327e-324 lies just under half the smallest subnormal and would round to
    // zero, so it is refused. 4e-320 is subnormal but can be held, and 0e-999 is truly zero.
    const std::pair<const char*, std::optional<double>> cases[] = {
        {"1e-400", std::nullopt},
        {"-2.4703282292062327e-324", std::nullopt},
        {"1e309", std::nullopt},
        {"0e-999", 0.0},
        {"4e-320", 4e-320},
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"12345678901234567890123", 12345678901234567890123.0}};
    for (const auto& [text, value] : cases) EXPECT_EQ(parseCsvNumber(text), value) << text;
}

// The plain path must give from_chars's double for every text it takes.
TEST(CsvNumber, PlainPathRoundsAsFromChars) {
    // The fixed seed makes a failure come back on the next run.
    std::mt19937_64 random(3);
    std::uniform_real_distribution<double> magnitude(-30.0, 30.0);
    // Room enough for fixed notation: near 1e-30 a value may take some 46 decimals, near 1e30 it
    // has 31 digits before the point.
    char text[64];
    int plain = 0;
    for (int i = 0; i < 200000; ++i) {
        double value = std::pow(10.0, magnitude(random)) * (i % 2 == 0 ? 1 : -1);
        // Rounding to three decimals gives short numbers as real files hold them, beside the long
        // ones.
        if (i % 3 == 0) value = std::round(value * 1000) / 1000;
        const char* end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed).ptr;
        // Writes over the first text with 0, 5, 10 or 15 decimals, the values i % 20 takes when 5
        // divides i.
        if (i % 5 == 0) end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, i % 20).ptr;
        double reference = 0;
        std::from_chars(text, end, reference);
        // The second text may be shorter than the first. Digits left behind it would read as part
        // of the number when the whole buffer is passed.
        std::fill(text + (end - text), text + sizeof text, ' ');
        // Ending the text, or followed by more in the buffer, as a number of a line mostly is.
        for (const char* last : {end, static_cast<const char*>(text + sizeof text)}) {
            double fast = 0;
            // Null means that the plain path leaves the text to the general method, which is no
            // failure.
            if (const char* stop = parsePlainNumber(text, last, fast)) {
                ++plain;
                ASSERT_EQ(stop, end) << std::string(static_cast<const char*>(text), end);
                ASSERT_EQ(fast, reference) << std::string(static_cast<const char*>(text), end);
            }
        }
    }
    // A plain path that declined every text would pass the loop unnoticed; this floor, out of
    // 400000 tries, rules that out.
    EXPECT_GT(plain, 50000);  // the cases the fast path takes are exercised
}

// A number of about a word's length, and what follows it: the plain path
// stops where from_chars stops, or leaves the text to the general method.
TEST(CsvNumber, PlainPathEndsWhereTheNumberEnds) {
    // The number is the length the plain path must take, 0 that it must decline. "-1.234567." ends
    // before its second point, after 9 characters; the two texts with an exponent are declined.
    const std::pair<std::string_view, std::size_t> cases[] = {
        {"-12.3456 7", 8},  {"-12.34567 ", 9},  {"12.34567 ", 8},  {"123.4567\n", 8},
        {"1234567.8 ", 9},  {"-1234567 ", 8},   {"12345678,", 8},  {"-1.234567.", 9},
        {"-12.3456e2 ", 0}, {"1.2345678E1", 0}, {"-.1234567 ", 9}, {"-1.2 3", 4},
    };
    for (const auto& [text, length] : cases) {
        std::array<char, 32> buffer{};
        buffer.fill(' ');
        std::ranges::copy(text, buffer.begin());
        double value = 0;
        const char* stop = parsePlainNumber(buffer.data(), buffer.data() + buffer.size(), value);
        if (length == 0) {
            EXPECT_EQ(stop, nullptr) << text;
            continue;
        }
        double reference = 0;
        // from_chars sees exactly the expected length, so the reference does not depend on what
        // follows the number.
        std::from_chars(buffer.data(), buffer.data() + length, reference);
        ASSERT_NE(stop, nullptr) << text;
        EXPECT_EQ(stop - buffer.data(), static_cast<std::ptrdiff_t>(length)) << text;
        EXPECT_EQ(value, reference) << text;
    }
}

// Comma as the decimal point, points as thousands: numbers still read with a point.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    std::string do_grouping() const override { return "\3"; }
};

TEST(CsvRead, NumbersAreReadWithAPointWhateverTheLocale) {
    // The locale owns the facet and deletes it. Having no name, this locale leaves the C locale as
    // it was, which is why setlocale is called separately below.
    const std::locale before = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    // Copied into a string, since a later setlocale may overwrite the text the pointer leads to.
    const std::string cLocale = std::setlocale(LC_ALL, nullptr);
    // A locale with a comma where the machine has one; the C++ one above where it has not.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    const CsvReading r = readCsv("y;x\n1.5;1e3\n-2.25;1234.5\n", "y", "x", false, {';', true});
    // Both locales hold for the whole process, so they are put back before the checks and the
    // tests that follow.
    std::setlocale(LC_ALL, cLocale.c_str());
    std::locale::global(before);
    EXPECT_EQ(r.data.y[1], 1.5);
    EXPECT_EQ(r.data.x[1][1], 1000.0);
    EXPECT_EQ(r.data.y[2], -2.25);
    EXPECT_EQ(r.data.x[2][1], 1234.5);
}

}  // namespace
}  // namespace morvale::test
