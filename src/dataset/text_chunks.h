// A text cut into pieces of about equal length at line ends where a reader
// starts afresh, so that the pieces can be read at once on several threads
// and their findings joined in order. Fewer pieces than asked where the text
// is short or has no such line end.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace morvale {

class WorkerPool;

// Below this a piece costs more to start than it saves.
constexpr std::size_t leastPieceLength = std::size_t{1} << 20;

// The program's format: after a line feed (or CR LF) right after a number,
// so that no line goes on into the next piece.
std::vector<std::string_view> dataFileChunks(std::string_view text, int pieces, std::size_t leastLength);

// CSV records: after a line feed outside every quoted field, the quotes
// counted from the start of the text on the pool's threads.
std::vector<std::string_view> csvChunks(std::string_view text, WorkerPool& pool, std::size_t leastLength);

}  // namespace morvale
