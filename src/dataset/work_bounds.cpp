/*
 * Estimates the memory of a build and words a refusal when it is too large or the lags leave too
 * few rows. Lags are first turned into the rows and columns of the table they make, and that table
 * then goes through the same size check as a plain one. An empty optional means overflow from
 * buildBytes but acceptance from the refusal functions.
 */
#include "dataset/work_bounds.h"

#include <string>

namespace morvale {

namespace {

constexpr std::int64_t tableCopies = 3;
// Training sums (7), coefficients (7) and checking sums (2) as doubles, and the fit record.
constexpr std::int64_t bytesPerPair = 16 * sizeof(double) + 80;

std::optional<std::int64_t> product(std::int64_t a, std::int64_t b) {
    std::int64_t result = 0;
    // The builtin returns true when the exact product does not fit.
    if (__builtin_mul_overflow(a, b, &result)) return std::nullopt;
    return result;
}

std::optional<std::int64_t> sum(std::optional<std::int64_t> a, std::optional<std::int64_t> b) {
    std::int64_t result = 0;
    if (!a || !b || __builtin_add_overflow(*a, *b, &result)) return std::nullopt;
    return result;
}

constexpr int mebibyteShift = 20;

// Rounded up, so that a figure over the bound never reads as within it.
std::string bytesText(std::int64_t bytes) {
    // One byte over 2048 MiB reads as 2049 MiB.
    return std::to_string((bytes >> mebibyteShift) + ((bytes & ((1 << mebibyteShift) - 1)) != 0)) + " MiB";
}

}  // namespace

std::optional<std::int64_t> buildBytes(std::int64_t rows, std::int64_t inputs) {
    // The added column is Y. For 1000 rows of 10 inputs the tables take 11000 cells of 24 bytes,
    // 264000, and the 45 pairs of 208 bytes add 9360.
    const auto cells = product(rows, inputs + 1);
    const auto tables = cells ? product(*cells, tableCopies * std::int64_t{sizeof(double)}) : std::nullopt;
    const auto pairs = product(inputs, inputs - 1);
    const auto layer = pairs ? product(*pairs / 2, bytesPerPair) : std::nullopt;
    return sum(tables, layer);
}

Refusal buildSizeRefusal(std::int64_t rows, std::int64_t inputs) {
    const auto bytes = buildBytes(rows, inputs);
    // A figure that overflowed is refused like one over the bound.
    if (bytes && *bytes <= mostBuildBytes) return std::nullopt;
    const std::string need = bytes ? "about " + bytesText(*bytes) : "more than 64 bits can count";
    return std::to_string(rows) + " rows of " + std::to_string(inputs) + " X variables (" +
           std::to_string(inputs * (inputs - 1) / 2) + " pairs) need " + need + " of memory, more than the " +
           bytesText(mostBuildBytes) + " a build may take";
}

Refusal lagsRefusal(const Lags& lags, int seriesRows, int inputCount, int leastRows) {
    // Without lags of their own, every input has the Y's; a header may give a million inputs.
    std::int64_t columns = lags.y * (std::int64_t{inputCount} + 1);
    // With 2 lags of Y and 3 inputs without their own, columns is 2 * 4 = 8; otherwise the inputs'
    // own lags are added up one by one.
    if (!lags.input.empty()) {
        columns = lags.y;
        for (int j = 1; j <= inputCount; ++j) columns += lags.of(j);
    }
    const int deepest = lags.deepest();
    // Lags as deep as the series or deeper leave 0 rows, not a negative number.
    const int left = seriesRows > deepest ? seriesRows - deepest : 0;
    if (left < leastRows) {
        return "the first " + std::to_string(deepest) + " of the " + std::to_string(seriesRows) +
               " rows give only past values, which leaves " + std::to_string(left) + " rows; at least " +
               std::to_string(leastRows) + " are needed";
    }
    return buildSizeRefusal(left, columns);
}

}  // namespace morvale
