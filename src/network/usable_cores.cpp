/*
 * Takes the cores the process may be scheduled on and lowers that number to the tightest cgroup
 * CPU quota, if there is one. The process's own cgroup folder is looked up for the v2 and the v1
 * layout, and each is walked up to its root, reading a quota at every level. Text that is missing
 * or unreadable counts as no quota, so the affinity count then stands alone.
 */
#include "network/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace morvale {

namespace {

const std::filesystem::path cgroupRoot = "/sys/fs/cgroup";

// A file that cannot be opened gives an empty text, which quotaCores turns into no quota.
std::string fileText(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The whole text must be the number: "max" or "100x" gives none.
std::optional<long long> wholeNumber(std::string_view text) {
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int affinityCores() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    if (sched_getaffinity(0, sizeof mask, &mask) == 0) return std::max(1, CPU_COUNT(&mask));
    // hardware_concurrency may return 0 when it cannot tell, hence the floor of 1.
    return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// The folder of the process's cgroup in the hierarchy /proc/self/cgroup
// names by controllers ("" for the unified one of cgroup v2), under root.
std::filesystem::path ownCgroup(std::string_view controllers, const std::filesystem::path& root) {
    std::istringstream lines(fileText("/proc/self/cgroup"));
    for (std::string line; std::getline(lines, line);) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (first == std::string::npos || second == std::string::npos) continue;
        std::string_view names = std::string_view(line).substr(first + 1, second - first - 1);
        // The added commas match whole names: "cpu,cpuacct" holds ",cpu,", while "cpuset" does
        // not.
        const bool named =
            controllers.empty() ? names.empty() : ("," + std::string(names) + ",").find(",cpu,") != std::string::npos;
        // The path starts with a slash, and joining an absolute path would discard root, so
        // relative_path drops it.
        if (named) return root / std::filesystem::path(line.substr(second + 1)).relative_path();
    }
    return root;
}

// The tightest quota of the folder and those above it up to root: a quota
// set on a parent binds every cgroup below it.
template <class QuotaOf>
std::optional<int> tightestQuota(std::filesystem::path folder, const std::filesystem::path& root, QuotaOf quotaOf) {
    std::optional<int> tightest;
    for (;; folder = folder.parent_path()) {
        if (const std::optional<int> cores = quotaOf(folder))
            tightest = tightest ? std::min(*tightest, *cores) : *cores;
        // The second test ends the walk at the top of the file system, whose parent is itself,
        // should root never be met.
        if (folder == root || folder == folder.parent_path()) return tightest;
    }
}

std::optional<int> cgroupQuota() {
    const std::optional<int> unified = tightestQuota(ownCgroup("", cgroupRoot), cgroupRoot, [](const auto& folder) {
        return quotaCores(fileText(folder / "cpu.max"));
    });
    // cgroup v1 states quota and period in two files.
    const std::filesystem::path v1 = cgroupRoot / "cpu";
    const std::optional<int> legacy = tightestQuota(ownCgroup("cpu", v1), v1, [](const auto& folder) {
        // Joined in the order of cpu.max; a quota of -1, v1's form of no limit, is rejected there
        // as not positive.
        return quotaCores(fileText(folder / "cpu.cfs_quota_us") + " " + fileText(folder / "cpu.cfs_period_us"));
    });
    if (unified && legacy) return std::min(*unified, *legacy);
    return unified ? unified : legacy;
}

}  // namespace

std::optional<int> quotaCores(std::string_view cpuMax) {
    const auto trimmed = [](std::string_view text) {
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
        return text;
    };
    cpuMax = trimmed(cpuMax);
    const std::size_t gap = cpuMax.find_first_of(" \t\n");
    if (gap == std::string_view::npos) return std::nullopt;
    const std::optional<long long> quota = wholeNumber(cpuMax.substr(0, gap));
    const std::optional<long long> period = wholeNumber(trimmed(cpuMax.substr(gap)));
    if (!quota || !period || *quota <= 0 || *period <= 0) return std::nullopt;
    // Rounds up: 150000 over 100000 gives 249999 / 100000 = 2, and 50000 gives 1.
    return static_cast<int>(std::max<long long>(1, (*quota + *period - 1) / *period));
}

int usableCores() {
    const int cores = affinityCores();
    const std::optional<int> quota = cgroupQuota();
    return quota ? std::clamp(*quota, 1, cores) : cores;
}

}  // namespace morvale
