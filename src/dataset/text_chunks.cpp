/*
 * Cuts a text into consecutive views that cover it without gap or overlap, the later ones starting
 * right after a line feed. Both cutters settle the number of pieces, aim at evenly spaced offsets
 * and let cutAfter move each on to a line feed that passes their own test. piecesAt then turns the
 * offsets into views. These point into the caller's text, which must outlive them.
 */
#include "dataset/text_chunks.h"

#include <algorithm>
#include <cstring>

#include "network/worker_pool.h"

namespace morvale {

namespace {

constexpr char lineFeed = '\n';
constexpr char carriageReturn = '\r';
constexpr char quote = '"';
constexpr unsigned char blank = ' ';

int pieceCount(std::string_view text, int pieces, std::size_t leastLength) {
    const auto most = static_cast<std::size_t>(std::max(pieces, 1));
    // A text of 3.5 times leastLength gives 3 pieces if that many are asked for, and a shorter or
    // empty one gives 1. The inner max keeps a leastLength of 0 from dividing by zero.
    return static_cast<int>(std::clamp<std::size_t>(text.size() / std::max<std::size_t>(leastLength, 1), 1, most));
}

// The pieces from the cuts, each the offset of a piece's first character.
std::vector<std::string_view> piecesAt(std::string_view text, std::vector<std::size_t> cuts) {
    // The cuts ascend, so equal ones are neighbours; they arise when several searches run to the
    // end of the text.
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<std::string_view> pieces;
    for (std::size_t k = 0; k < cuts.size(); ++k) {
        const std::size_t end = k + 1 < cuts.size() ? cuts[k + 1] : text.size();
        // A cut at the end of the text would make an empty piece and is dropped, but an empty text
        // still gives one piece, so callers may use front().
        if (end > cuts[k] || k == 0) pieces.push_back(text.substr(cuts[k], end - cuts[k]));
    }
    return pieces;
}

// The first line feed from from on for which startsAfresh holds, and the
// offset after it; text.size() when there is none.
template <class Fresh>
std::size_t cutAfter(std::string_view text, std::size_t from, Fresh startsAfresh) {
    for (std::size_t at = from; at < text.size(); ++at) {
        const void* found = std::memchr(text.data() + at, lineFeed, text.size() - at);
        if (found == nullptr) break;
        at = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (startsAfresh(at)) return at + 1;
    }
    return text.size();
}

}  // namespace

std::vector<std::string_view> dataFileChunks(std::string_view text, int pieces, std::size_t leastLength) {
    const int count = pieceCount(text, pieces, leastLength);
    std::vector<std::size_t> cuts{0};
    for (int k = 1; k < count; ++k) {
        const std::size_t from =
            std::max(cuts.back(), text.size() / static_cast<std::size_t>(count) * static_cast<std::size_t>(k));
        cuts.push_back(cutAfter(text, from, [&](std::size_t at) {
            // The character before the line end, CR included in that end, must be above a blank.
            // This passes over empty lines and lines ending in a blank or tab. The unsigned cast
            // keeps bytes from 128 up above blank where char is signed.
            const std::size_t end = at > 0 && text[at - 1] == carriageReturn ? at - 1 : at;
            return end > 0 && static_cast<unsigned char>(text[end - 1]) > blank;
        }));
    }
    return piecesAt(text, cuts);
}

std::vector<std::string_view> csvChunks(std::string_view text, WorkerPool& pool, std::size_t leastLength) {
    const int count = pieceCount(text, pool.threadCount(), leastLength);
    const std::size_t length = text.size() / static_cast<std::size_t>(count);
    // A line feed is outside the quoted fields where the quotes before it are even.
    std::vector<std::size_t> quotes(static_cast<std::size_t>(count));
    pool.run(quotes.size(), [&](std::size_t k) {
        const std::size_t first = length * k;
        const std::size_t last = k + 1 == quotes.size() ? text.size() : first + length;
        quotes[k] = static_cast<std::size_t>(std::count(text.begin() + first, text.begin() + last, quote));
    });
    std::vector<std::size_t> cuts{0};
    std::size_t quotesBefore = 0;
    for (int k = 1; k < count; ++k) {
        quotesBefore += quotes[static_cast<std::size_t>(k - 1)];
        const std::size_t start = length * static_cast<std::size_t>(k);
        // The previous cut already lies past this start, so another would break the ascending
        // order. The quotes were added before this test, as later starts need them too.
        if (cuts.back() > start) continue;
        // With 3 quotes before start the parity is 1 and line feeds are passed over until another
        // quote makes it even. A doubled quote inside a field adds two and changes nothing.
        std::size_t parity = quotesBefore % 2;
        std::size_t scanned = start;
        cuts.push_back(cutAfter(text, start, [&](std::size_t at) {
            parity =
                (parity + static_cast<std::size_t>(std::count(text.begin() + scanned, text.begin() + at, quote))) % 2;
            // cutAfter tries line feeds in ascending order, so each call counts just the stretch
            // since the last one.
            scanned = at;
            return parity == 0;
        }));
    }
    return piecesAt(text, cuts);
}

}  // namespace morvale
