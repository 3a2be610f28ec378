/*
 * Reads a network through readInput and turns a reading that did not succeed into a CommandError.
 */
#include "cli/network_input.h"

#include "cli/command_error.h"
#include "cli/files.h"
#include "netfile/network_store.h"

namespace morvale {

StoredNetwork loadNetwork(const std::string& path, std::istream& in) {
    NetworkReading reading;
    readInput(path, in, [&](std::istream& file) { reading = readNetwork(file); });
    if (!reading.ok()) throw CommandError{path, reading.reason};
    // A member of a local is not moved by return on its own.
    return std::move(reading.network);
}

}  // namespace morvale
