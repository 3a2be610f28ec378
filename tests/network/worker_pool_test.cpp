#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <mutex>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

#include "network/candidate_fits.h"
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

std::size_t threadsOfThisProcess() {
    const std::filesystem::directory_iterator tasks("/proc/self/task");
    return static_cast<std::size_t>(std::distance(begin(tasks), end(tasks)));
}

// A job that asks for fewer threads than the pool has runs on no others, and
// threads start only when a job first asks for them.
TEST(WorkerPool, AJobRunsOnAtMostTheThreadsItAsksFor) {
    const std::size_t before = threadsOfThisProcess();
    WorkerPool pool(6);
    pool.run(
        10, [](std::size_t) {}, 1);
    EXPECT_EQ(threadsOfThisProcess(), before);
    for (int threads : {1, 2, 6}) {
        std::mutex mutex;
        std::set<std::thread::id> seen;
        pool.run(
            600,
            [&](std::size_t) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));  // time for every thread to join in
                std::lock_guard lock(mutex);
                seen.insert(std::this_thread::get_id());
            },
            threads);
        EXPECT_LE(seen.size(), static_cast<std::size_t>(threads));
        if (threads == 1) {
            EXPECT_EQ(seen, std::set{std::this_thread::get_id()});
        }
    }
    EXPECT_EQ(threadsOfThisProcess(), before + 5);
}

// A layer wakes one thread per million pair-rows of work, as many as there are at most.
TEST(ThreadsForLayer, OneThreadPerMillionPairRows) {
    struct Case {
        std::size_t pairs;
        int rows, available, threads;
    };
    for (const Case& c :
         {Case{45, 442, 16, 1}, Case{36, 20190, 16, 1}, Case{1225, 10000, 16, 12}, Case{1225, 10000, 8, 8},
          Case{4950, 100000, 16, 16}, Case{0, 0, 16, 1}, Case{1225, 10000, 1, 1}}) {
        EXPECT_EQ(threadsForLayer(c.pairs, c.rows, c.available), c.threads) << c.pairs << " x " << c.rows;
    }
}

}  // namespace
}  // namespace morvale
