// A network in either of its forms, chosen in one place for every front end:
// the binary network file, which the interactive program reads and writes
// (24 X variables and 150 observations at most), and JSON, which holds a
// network of any size. A network is read in the form its content has, and
// written in the form its name or the caller asks for.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "netfile/stored_network.h"
#include "netfile/writer.h"

namespace morvale {

enum class NetworkForm { binary, json };

// The form a name asks for: NAME.json JSON, NAME.nwk the network file; none
// for any other name, which is saved as a network file unless asked otherwise.
std::optional<NetworkForm> formNamedBy(std::string_view path);
constexpr NetworkForm defaultNetworkForm = NetworkForm::binary;

// Longer content is no network: the largest network file, every level up to
// the largest int16 holding the most nodes a level can. A stream is not read
// beyond it.
constexpr std::size_t largestNetworkBytes =
    networkRecordBytes * (1 + std::size_t{maxNetworkLevels} * std::size_t{maxLevelNodes});

// Either form, told apart by content alone. JSON opens with "{" or "[",
// after blanks or a UTF-8 byte-order mark; JSON in UTF-16 or UTF-32 is
// refused as such. The reason says which form was read: "not a valid network
// file: record 3: ..." or "not a valid JSON network: nodes[2].inputs: ...".
NetworkReading readNetwork(std::span<const std::uint8_t> content);
NetworkReading readNetwork(std::istream& in);  // from where it stands to its end
NetworkReading loadNetwork(const std::string& path);

// Names and the study go into JSON only: a network file has no place for them.
NetworkBytes encodeNetwork(NetworkForm form, const NetworkNode& root, const NetworkCounts& counts,
                           const ColumnNames& names = {}, const Study* study = nullptr);

// Replaces path with the network whole or not at all; the reason of a
// failure, empty when path holds the network.
std::string saveNetwork(const std::string& path, NetworkForm form, const NetworkNode& root,
                        const NetworkCounts& counts);

}  // namespace morvale
