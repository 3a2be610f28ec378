// How many threads a build may keep busy: the cores the process may run on,
// not the machine's. A narrowed affinity mask (taskset, a container's
// cpuset) or a cgroup CPU quota both leave fewer than the machine has, and
// threads beyond them only wait for one another.
#pragma once

#include <optional>
#include <string_view>

namespace morvale {

// The CPUs of the process's affinity mask, fewer when a cgroup quota of the
// process (or of a cgroup above it) allows less CPU time; at least 1.
int usableCores();

// The whole CPUs a cgroup's quota allows, rounded up: from a cgroup v2
// "cpu.max" text ("150000 100000" gives 2), none for "max" or anything unreadable.
std::optional<int> quotaCores(std::string_view cpuMax);

}  // namespace morvale
