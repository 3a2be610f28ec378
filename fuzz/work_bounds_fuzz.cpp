// Any combination of a series' size, its columns and their lags: refused
// exactly when the lags leave too few rows or the build would pass its bound
// of memory (checked here in 128 bits), and where it is taken and small, the
// lagged table has the rows and columns the rule counted.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "dataset/lags.h"
#include "dataset/work_bounds.h"

using namespace morvale;

namespace {

constexpr int mostLagsGiven = 1000;
constexpr int smallTable = 64;

template <typename T>
T taken(const std::uint8_t*& data, std::size_t& size) {
    T value{};
    const std::size_t n = size < sizeof value ? size : sizeof value;
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

__int128 expectedBytes(__int128 rows, __int128 inputs) {
    return rows * (inputs + 1) * 3 * 8 + inputs * (inputs - 1) / 2 * (16 * 8 + 80);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto rows = static_cast<int>(taken<std::uint32_t>(data, size) & 0x7fffffff);
    const int inputs = static_cast<int>(taken<std::uint32_t>(data, size) % 1'000'001);
    const int leastRows = 1 + taken<std::uint8_t>(data, size) % minimumObservations;
    Lags lags{taken<std::uint16_t>(data, size) % (mostLagsGiven + 1), {}};
    if (inputs <= smallTable && taken<std::uint8_t>(data, size) % 2 == 1) {
        for (int j = 0; j < inputs; ++j) lags.input.push_back(taken<std::uint16_t>(data, size) % (mostLagsGiven + 1));
    }
    __int128 columns = lags.y;
    for (const int count : lags.input) columns += count;
    if (lags.input.empty()) columns += static_cast<__int128>(lags.y) * inputs;
    const int left = rows > lags.deepest() ? rows - lags.deepest() : 0;
    const bool refusable = left < leastRows || expectedBytes(left, columns) > mostBuildBytes;
    const Refusal refusal = lagsRefusal(lags, rows, inputs, leastRows);
    if (refusal.has_value() != refusable || (refusal && refusal->empty())) std::abort();

    const auto tableRows = taken<std::int64_t>(data, size) & 0x7fffffff;
    const auto tableInputs = taken<std::int64_t>(data, size) & 0x7fffffff;
    if (buildSizeRefusal(tableRows, tableInputs).has_value() !=
        (expectedBytes(tableRows, tableInputs) > mostBuildBytes)) {
        std::abort();
    }

    if (refusal || rows > smallTable || columns > smallTable || columns < 1) return 0;
    DataTable series(rows, inputs);
    series.observationCount = rows;
    series.variableCount = inputs;
    for (int t = 1; t <= rows; ++t) {
        series.y[t] = t;
        for (int j = 1; j <= inputs; ++j) series.x[t][j] = t * 100 + j;
    }
    const DataTable table = laggedTable(series, lags);
    if (table.observationCount != left || table.variableCount != columns) std::abort();
    if (table.y[1] != lags.deepest() + 1) std::abort();  // the first row whose past values are all there
    return 0;
}
