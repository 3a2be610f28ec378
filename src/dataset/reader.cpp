#include "dataset/reader.h"

#include <cmath>

#include "dataset/csv_number.h"
#include "dataset/line_reader.h"
#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

namespace {

constexpr int maxExponent = 63;

// The characters left in the stream, where it can tell; -1 where it cannot.
std::streamoff charactersLeft(std::streambuf& source) {
    const std::streamoff here = source.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0) return -1;
    const std::streamoff end = source.pubseekoff(0, std::ios::end, std::ios::in);
    source.pubseekpos(here, std::ios::in);
    return end < here ? -1 : end - here;
}

}  // namespace

std::optional<double> parseDataNumber(std::string_view run) {
    if (run == ".") return 0.0;
    const std::optional<int> exponent = decimalExponent(run);
    if (!exponent || *exponent > maxExponent) return std::nullopt;
    const std::optional<double> value = decimalValue(run.substr(run.front() == '+' ? 1 : 0));
    if (!value || std::fabs(*value) > real6Largest) return std::nullopt;
    return value;
}

DataReadResult readObservations(std::istream& stream, const DataSelection& selection, const ReadLimits& limits,
                                DataSet& data, const std::function<void()>& onProgress) {
    const std::streamoff textLength = charactersLeft(*stream.rdbuf());
    TextBlocks blocks(*stream.rdbuf());
    DataText text(blocks, &onProgress);
    return LineReader(text, selection, limits, data, static_cast<long>(textLength)).readFile();
}

}  // namespace morvale
