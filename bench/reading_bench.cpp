// Reading data files, in MB/s of text: the program's own format and CSV,
// plain and quoted, against libcsv splitting the same CSV text. Every
// value is written as the shortest text that reads back as the same double,
// short decimals (three places) or full precision.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <istream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include <csv.h>

#include "dataset/csv_reader.h"
#include "dataset/reader.h"

namespace morvale {
namespace {

constexpr int fileRows = 20000;
constexpr int fileColumns = 101;  // the Y and 100 X, as in the largest builds
constexpr double shortDecimals = 1000;

enum class Values { shortDecimal, fullPrecision };

std::string dataText(char between, const char* lineEnd, Values values, bool quoted, bool header) {
    std::mt19937 random(7);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::string text;
    if (header) {
        for (int c = 1; c <= fileColumns; ++c)
            text += "v" + std::to_string(c) + (c == fileColumns ? lineEnd : std::string(1, between));
    }
    char number[32];
    for (int r = 0; r < fileRows; ++r) {
        for (int c = 1; c <= fileColumns; ++c) {
            double v = value(random);
            if (values == Values::shortDecimal) v = std::round(v * shortDecimals) / shortDecimals;
            const auto end = std::to_chars(number, number + sizeof number, v).ptr;
            if (quoted) text += '"';
            text.append(number, end);
            if (quoted) text += '"';
            text += c == fileColumns ? std::string(lineEnd) : std::string(1, between);
        }
    }
    return text;
}

Values valuesOf(const benchmark::State& state) {
    return state.range(0) == 0 ? Values::shortDecimal : Values::fullPrecision;
}

// The text as a stream without a copy of it, as a file's stream hands its
// blocks to the reader: an istringstream would copy the whole text first.
class TextStream : public std::streambuf {
public:
    explicit TextStream(const std::string& text) {
        char* first = const_cast<char*>(text.data());  // the stream only reads
        setg(first, first, first + text.size());
    }

protected:
    // A file's stream tells its length, and the reader sizes the table by it.
    pos_type seekoff(off_type offset, std::ios_base::seekdir from, std::ios_base::openmode) override {
        char* base = from == std::ios_base::beg ? eback() : from == std::ios_base::cur ? gptr() : egptr();
        if (offset < eback() - base || offset > egptr() - base) return pos_type(off_type(-1));
        setg(eback(), base + offset, egptr());
        return pos_type(gptr() - eback());
    }
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override {
        return seekoff(off_type(position), std::ios_base::beg, which);
    }
};

void BM_ReadProgramFormat(benchmark::State& state) {
    const std::string text = dataText(' ', "\r\n", valuesOf(state), false, false);
    for (auto _ : state) {
        TextStream buffer(text);
        std::istream in(&buffer);
        DataSet data(0, 0);  // as the command line reads a file
        benchmark::DoNotOptimize(readObservations(in, DataSelection{}, noReadLimits, data));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadProgramFormat)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void readCsv(benchmark::State& state, bool quoted) {
    const std::string text = dataText(',', "\r\n", valuesOf(state), quoted, true);
    const CsvFormat format;
    DataSet data(0, 0);
    for (auto _ : state) {
        const CsvHeader header = readCsvHeader(text, format);
        CsvRequest request;
        request.columns.y = 1;
        request.columns.x = chooseColumns("all", header.names, header.columnCount, 1);
        benchmark::DoNotOptimize(readCsvObservations(text, format, header, request, data));
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}

void BM_ReadCsv(benchmark::State& state) { readCsv(state, false); }
BENCHMARK(BM_ReadCsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadCsvQuoted(benchmark::State& state) { readCsv(state, true); }
BENCHMARK(BM_ReadCsvQuoted)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// libcsv hands over each field; from_chars makes it a number.
struct LibcsvSink {
    std::vector<double> values;
};

void libcsvField(void* field, std::size_t size, void* sink) {
    double value = 0;
    const auto* text = static_cast<const char*>(field);
    std::from_chars(text, text + size, value);
    static_cast<LibcsvSink*>(sink)->values.push_back(value);
}

void libcsvRecord(int, void*) {}

void BM_ReadCsvWithLibcsv(benchmark::State& state) {
    const std::string text = dataText(',', "\r\n", valuesOf(state), false, true);
    LibcsvSink sink;
    for (auto _ : state) {
        sink.values.clear();
        csv_parser parser;
        csv_init(&parser, CSV_STRICT);
        csv_parse(&parser, text.data(), text.size(), libcsvField, libcsvRecord, &sink);
        csv_fini(&parser, libcsvField, libcsvRecord, &sink);
        csv_free(&parser);
        benchmark::DoNotOptimize(sink.values.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadCsvWithLibcsv)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace morvale
