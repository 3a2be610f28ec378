/*
 * Checks how many cores the program counts as its own, from the text of a CPU quota and from the
 * process's affinity mask. The quota is parsed from plain strings, so no control group is needed.
 * The mask is narrowed in a forked child, which leaves the test process as it was.
 */
#include <gtest/gtest.h>

#include <sched.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "network/usable_cores.h"

namespace morvale {
namespace {

TEST(UsableCores, QuotaInWholeCoresRoundedUp) {
    // The text is a quota and a period: 150000 / 100000 is 1.5 and rounds up to 2, and half a core
    // still counts as 1. No limit, a missing or zero period and malformed text all give no value.
    const struct {
        std::string_view cpuMax;
        std::optional<int> cores;
    } cases[] = {
        {"max 100000\n", std::nullopt}, {"200000 100000\n", 2}, {"150000 100000", 2},     {"50000 100000", 1},
        {"-1 100000", std::nullopt},    {"", std::nullopt},     {"100000", std::nullopt}, {"x 100000", std::nullopt},
        {"100000 0", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(quotaCores(c.cpuMax), c.cores) << c.cpuMax;
}

// The CPUs of the current mask, in order.
std::vector<std::size_t> maskCpus() {
    cpu_set_t mask;
    CPU_ZERO(&mask);
    EXPECT_EQ(sched_getaffinity(0, sizeof mask, &mask), 0);
    std::vector<std::size_t> cpus;
    for (std::size_t cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (CPU_ISSET(cpu, &mask)) cpus.push_back(cpu);
    }
    return cpus;
}

// What usableCores gives in a child process whose mask is narrowed to cpus.
int usableCoresUnder(const std::vector<std::size_t>& cpus) {
    const pid_t child = fork();
    if (child == 0) {
        cpu_set_t mask;
        CPU_ZERO(&mask);
        for (std::size_t cpu : cpus) CPU_SET(cpu, &mask);
        // The child reports through its exit status, which holds 0 to 255; 255 marks a mask that
        // could not be set. Using _exit keeps the child from running the test program's exit
        // handlers.
        if (sched_setaffinity(0, sizeof mask, &mask) != 0) _exit(255);
        _exit(usableCores());
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(UsableCores, CountsTheCpusOfANarrowedMask) {
    const std::vector<std::size_t> cpus = maskCpus();
    ASSERT_FALSE(cpus.empty());
    // Not an equality, because a quota can lower the count below the mask.
    EXPECT_LE(usableCores(), static_cast<int>(cpus.size()));
    EXPECT_EQ(usableCoresUnder({cpus.front()}), 1);
    if (cpus.size() >= 3) {
        // Taking the first and third CPU leaves a gap, so the set bits must be counted, not the
        // highest one taken. The minimum allows for a quota of one core.
        EXPECT_EQ(usableCoresUnder({cpus[0], cpus[2]}), std::min(2, usableCores()));
    }
}

}  // namespace
}  // namespace morvale
