/*
 * Keeps a reading of the machine's available memory in a gauge owned by the caller and renews it
 * once it has aged 200 ms. A reading prefers the kernel's own estimate from /proc/meminfo and
 * falls back to sysinfo's free RAM when that text yields no number. If both fail, the gauge holds
 * 0.
 */
#include "terminal/memory_gauge.h"

#include <sys/sysinfo.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>

namespace morvale {

namespace {

constexpr auto refreshInterval = std::chrono::milliseconds(200);

long long readFreeMemory() {
    std::ifstream file("/proc/meminfo");
    const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (const auto bytes = availableMemory(text)) return *bytes;
    struct sysinfo info {};
    if (::sysinfo(&info) != 0) return 0;
    return static_cast<long long>(info.freeram) * info.mem_unit;
}

}  // namespace

std::optional<long long> availableMemory(std::string_view meminfo) {
    constexpr std::string_view label = "MemAvailable:";
    const std::size_t at = meminfo.find(label);
    if (at == std::string_view::npos) return std::nullopt;
    std::string_view rest = meminfo.substr(at + label.size());
    // With nothing but spaces left the search gives npos, and removing more than the view holds is
    // undefined, hence the min.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    long long kilobytes = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), kilobytes);
    if (error != std::errc{} || end == rest.data()) return std::nullopt;
    // "MemAvailable:   2048 kB" gives 2097152.
    return kilobytes * 1024;
}

long long freeMemoryBytes(MemoryGauge& gauge) {
    const auto now = std::chrono::steady_clock::now();
    if (!gauge.readAt || now - *gauge.readAt >= refreshInterval) {
        gauge.bytes = readFreeMemory();
        gauge.readAt = now;
    }
    return gauge.bytes;
}

}  // namespace morvale
