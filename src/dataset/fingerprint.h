// What tells one data set from another without keeping it: its counts and a
// hash of every value, so that a network can recognise the rows it was built on.
#pragma once

#include <cstdint>

#include "dataset/data_set.h"

namespace morvale {

struct DataFingerprint {
    std::int64_t rows = 0;
    std::int32_t columns = 0;  // the Y and the X variables
    std::uint64_t hash = 0;    // FNV-1a over the bits of each row's Y, then its X values

    bool empty() const { return rows == 0; }
    bool operator==(const DataFingerprint&) const = default;
};

DataFingerprint fingerprintOf(const DataTable& data);

}  // namespace morvale
