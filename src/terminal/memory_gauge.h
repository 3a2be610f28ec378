// Free memory for the construction progress, read at most every 200 ms
// because it is asked for after every candidate.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace morvale {

// MemAvailable of a /proc/meminfo text, in bytes.
std::optional<long long> availableMemory(std::string_view meminfo);

struct MemoryGauge {
    long long bytes = 0;
    std::optional<std::chrono::steady_clock::time_point> readAt;
};

long long freeMemoryBytes(MemoryGauge& gauge);

}  // namespace morvale
