/*
 * Checks that available memory is read from meminfo text in bytes, with no value when its line or
 * its number is absent.
 */
#include <gtest/gtest.h>

#include "terminal/memory_gauge.h"

namespace morvale {
namespace {

TEST(MemoryGauge, ReadsMemAvailableInBytes) {
    const char* meminfo =
        "MemTotal:       16318508 kB\n"
        "MemFree:          512000 kB\n"
        "MemAvailable:    8123456 kB\n";
    // The product, 8318418944, does not fit in 32 bits, hence the LL.
    EXPECT_EQ(availableMemory(meminfo), 8123456LL * 1024);
    EXPECT_EQ(availableMemory("MemTotal:       16318508 kB\nMemFree:          512000 kB\n"), std::nullopt);
    EXPECT_EQ(availableMemory("MemAvailable: kB\n"), std::nullopt);
}

}  // namespace
}  // namespace morvale
