#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

#include "network/worker_pool.h"

namespace morvale {
namespace {

TEST(WorkerPool, RunsEveryTaskOnceJobAfterJob) {
    for (int threads : {1, 2, 7}) {
        WorkerPool pool(threads);
        EXPECT_EQ(pool.threadCount(), threads);
        for (std::size_t count : {0u, 1u, 5u, 300u}) {
            std::vector<std::atomic<int>> runs(count);
            pool.run(count, [&](std::size_t i) { ++runs[i]; });
            for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i], 1) << threads << " " << count << " " << i;
        }
    }
}

TEST(WorkerPool, AFailingTaskIsReportedAfterTheOthersEnd) {
    WorkerPool pool(4);
    std::atomic<int> running = 0;
    EXPECT_THROW(pool.run(50,
                          [&](std::size_t i) {
                              ++running;
                              if (i == 3) throw std::runtime_error("task 3");
                              --running;
                          }),
                 std::runtime_error);
    EXPECT_EQ(running, 1);  // only the failed task did not finish
    std::atomic<int> later = 0;
    pool.run(10, [&](std::size_t) { ++later; });
    EXPECT_EQ(later, 10);
}

}  // namespace
}  // namespace morvale
