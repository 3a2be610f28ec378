// Whether two names name one file, so that no file a program reads or writes
// is written over by another of its outputs.
#pragma once

#include <string>

namespace morvale {

// True when writing to output would write over the file that other names:
// the same device and inode where both exist, symbolic links followed to the
// file a save replaces, else the same path a save would create. Never for a
// device, FIFO or socket, which a save writes through and no read loses.
bool writesOver(const std::string& output, const std::string& other);

}  // namespace morvale
