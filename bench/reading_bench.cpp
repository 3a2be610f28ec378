// Reading data files, in MB/s of text: the program's own format and CSV,
// plain and quoted, against libcsv splitting the same CSV text. Every
// value is written as the shortest text that reads back as the same double,
// short decimals (three places) or full precision. Then the 100,000 x 100
// file of 4-place decimals mapped and read on 1 to 8 threads, each figure
// beside its target.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <istream>
#include <random>
#include <streambuf>
#include <string>
#include <vector>

#include <csv.h>

#include "dataset/csv_reader.h"
#include "dataset/reader.h"
#include "platform/mapped_file.h"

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

constexpr int largeRows = 100000;
constexpr int largeColumns = 101;  // the Y and 100 X
constexpr double fourPlaces = 10000;
constexpr double megabyte = 1e6;
constexpr double targetOnFourThreads = 1500;  // MB/s

// The large file of either format, written once to the temporary folder.
const std::string& largeFile(char between) {
    static std::string paths[2];
    std::string& path = paths[between == ',' ? 1 : 0];
    if (!path.empty()) return path;
    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-100.0, 100.0);
    std::string text;
    if (between == ',') {
        for (int c = 1; c <= largeColumns; ++c) text += "v" + std::to_string(c) + (c == largeColumns ? '\n' : ',');
    }
    char number[32];
    for (int r = 0; r < largeRows; ++r) {
        for (int c = 1; c <= largeColumns; ++c) {
            const double v = std::round(value(random) * fourPlaces) / fourPlaces;
            text.append(number, std::to_chars(number, number + sizeof number, v).ptr);
            text += c == largeColumns ? '\n' : between;
        }
    }
    path = (std::filesystem::temp_directory_path() / (between == ',' ? "morvale_large.csv" : "morvale_large.dat"))
               .string();
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

// One read of the large file as the command line reads it: mapped, then parsed.
void readLarge(char between, int threads) {
    const MappedFile file(largeFile(between));
    const std::string_view text = file.text();
    DataSet data(0, 0);
    if (between == ',') {
        const CsvFormat format;
        const CsvHeader header = readCsvHeader(text, format);
        CsvRequest request;
        request.columns.y = 1;
        request.columns.x = chooseColumns("all", header.names, header.columnCount, 1);
        benchmark::DoNotOptimize(readCsvObservations(text, format, header, request, data, threads));
    } else {
        benchmark::DoNotOptimize(readObservations(text, DataSelection{}, noReadLimits, data, threads));
    }
}

// Args: 0 the program's format, 1 CSV; the threads.
void BM_ReadLargeFile(benchmark::State& state) {
    const char between = state.range(0) == 0 ? ' ' : ',';
    const int threads = static_cast<int>(state.range(1));
    const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(largeFile(between)));
    for (auto _ : state) readLarge(between, threads);
    state.SetBytesProcessed(state.iterations() * bytes);
    if (threads == 4) state.counters["target_MB/s"] = targetOnFourThreads;
}
BENCHMARK(BM_ReadLargeFile)
    ->ArgsProduct({{0, 1}, {1, 2, 4, 8}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1.0);

// The program's format against CSV on one core, the two read in turn so
// that both see the same state of the machine: the ratio's target is 1. The
// ratio is the median of the rounds', so that a round another process
// slowed does not decide it.
void BM_OneCoreProgramFormatAgainstCsv(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Clock::duration programTime{}, csvTime{};
    std::vector<double> ratios;
    const auto bytes = [](char format) { return static_cast<double>(std::filesystem::file_size(largeFile(format))); };
    // Written before the clock starts: a run of this benchmark alone would time their writing.
    const double programBytes = bytes(' '), csvBytes = bytes(',');
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        readLarge(' ', 1);
        const Clock::time_point between = Clock::now();
        readLarge(',', 1);
        const Clock::time_point end = Clock::now();
        programTime += between - start;
        csvTime += end - between;
        ratios.push_back(programBytes / csvBytes * std::chrono::duration<double>(end - between).count() /
                         std::chrono::duration<double>(between - start).count());
    }
    const auto rate = [&](double fileBytes, Clock::duration time) {
        return fileBytes * static_cast<double>(state.iterations()) / std::chrono::duration<double>(time).count() /
               megabyte;
    };
    state.counters["program_MB/s"] = rate(programBytes, programTime);
    state.counters["csv_MB/s"] = rate(csvBytes, csvTime);
    std::ranges::sort(ratios);
    state.counters["ratio"] = ratios[ratios.size() / 2];
    state.counters["target_ratio"] = 1;
}
BENCHMARK(BM_OneCoreProgramFormatAgainstCsv)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
}  // namespace morvale
