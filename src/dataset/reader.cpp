/*
 * Turns the characters of a data file into observations, from a stream in one pass or from memory
 * in pieces read at once. In the parallel case the first reader fills the caller's data set while
 * later pieces fill data sets of their own. Their findings are then taken over in text order,
 * which settles how many pieces count, and after that their rows are copied behind the first ones.
 */
#include "dataset/reader.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "dataset/csv_number.h"
#include "dataset/joined_rows.h"
#include "dataset/line_reader.h"
#include "network/worker_pool.h"
#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

namespace {

constexpr int maxExponent = 63;

// The characters left in the stream, where it can tell; -1 where it cannot.
std::streamoff charactersLeft(std::streambuf& source) {
    // The position is put back once the end is known, so that the reading starts where the caller
    // left the stream.
    const std::streamoff here = source.pubseekoff(0, std::ios::cur, std::ios::in);
    if (here < 0) return -1;
    const std::streamoff end = source.pubseekoff(0, std::ios::end, std::ios::in);
    source.pubseekpos(here, std::ios::in);
    return end < here ? -1 : end - here;
}

// A piece of the text after the first, read on a thread into a data set of its own.
struct LaterPiece {
    LaterPiece(std::string_view piece, const DataSelection& selection, const ReadLimits& limits)
        : text(piece), reader(text, selection, limits, data, static_cast<long>(piece.size())) {}
    // The reader keeps references to text and data, so both are declared, and thus built, before
    // it. The struct must also stay at one address, which is why readObservations holds it by
    // unique_ptr.
    DataText text;
    DataSet data{0, 0};
    LineReader reader;
};

}  // namespace

std::optional<double> parseDataNumber(std::string_view run) {
    if (run == ".") return 0.0;
    const std::optional<int> exponent = decimalExponent(run);
    if (!exponent || *exponent > maxExponent) return std::nullopt;
    // A plus sign is cut off before the conversion, while a minus stays; fabs then applies one
    // bound to both signs.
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

DataReadResult readObservations(std::string_view text, const DataSelection& selection, const ReadLimits& limits,
                                DataSet& data, int threads, std::size_t leastPiece) {
    // Line numbers and the bound of observations count from the start: those readings stay on one thread.
    const bool inPieces =
        selection.firstRow == noRangeChosen && limits.observations == noReadLimits.observations && threads > 1;
    const std::vector<std::string_view> pieces =
        inPieces ? dataFileChunks(text, threads, leastPiece) : std::vector<std::string_view>{text};
    DataText firstText(pieces.front());
    LineReader first(firstText, selection, limits, data, static_cast<long>(text.size()));
    if (pieces.size() == 1) return first.readFile();

    std::vector<std::unique_ptr<LaterPiece>> later;
    for (std::size_t k = 1; k < pieces.size(); ++k)
        later.push_back(std::make_unique<LaterPiece>(pieces[k], selection, limits));
    WorkerPool pool(static_cast<int>(pieces.size()));
    std::optional<DataReadResult> firstResult;
    // A later piece follows a line that held a value, so leading empty lines of the file can occur
    // in the first piece alone; the others start straight with readLines.
    pool.run(pieces.size(), [&](std::size_t k) {
        if (k == 0)
            firstResult = first.readFile();
        else
            later[k - 1]->reader.readLines();
    });
    if (firstResult->status == ReadStatus::emptyFile) return *firstResult;
    // Read before any takeOver, so that it counts the rows already in data, behind which the
    // joined rows go.
    const int firstRows = first.rowsStored();
    std::size_t taken = 0;
    // A reading that stopped ends here, as one thread would not have gone further: if the first of
    // four pieces stops, taken stays 0 and the three others are dropped although they were read.
    for (; taken < later.size() && !first.stopped(); ++taken) first.takeOver(later[taken]->reader);
    std::vector<PieceRows> rows;
    // These pointers lead into the later pieces, which must live until joinRows returns.
    for (std::size_t k = 0; k < taken; ++k) rows.push_back({&later[k]->data, later[k]->reader.rowsStored()});
    joinRows(data, firstRows, rows, pool);
    return first.result();
}

}  // namespace morvale
