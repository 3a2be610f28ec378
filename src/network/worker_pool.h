// Threads that share the tasks of one job: the candidates of a layer. Each
// task is computed exactly as it would be alone, so the results do not depend
// on the number of threads.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace morvale {

class WorkerPool {
public:
    // threads counts the caller of run, so 1 never starts a thread. Threads
    // start when a job first asks for them: a pool whose jobs all run on the
    // caller costs nothing.
    explicit WorkerPool(int threads);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    int threadCount() const { return threads_; }

    // task(0), task(1) ... task(count - 1), taken in that order by whichever
    // of the first threads (the caller among them, at most threadCount()) is
    // free; returns when all are done. An exception of a task is thrown here
    // once every task has ended.
    void run(std::size_t count, const std::function<void(std::size_t)>& task, int threads);
    void run(std::size_t count, const std::function<void(std::size_t)>& task) { run(count, task, threadCount()); }

private:
    void work(int number, unsigned long seen);
    void takeTasks();
    // Watches for a while before sleeping: the jobs of one layer follow each
    // other closely, and waking a sleeping thread takes far longer than a job.
    template <class Ready>
    static void watchBriefly(Ready ready);

    std::mutex mutex_;
    std::condition_variable wake_, done_;
    const std::function<void(std::size_t)>* task_ = nullptr;
    const int threads_;
    std::size_t count_ = 0, next_ = 0;
    int jobThreads_ = 1;
    // Changed only under the mutex; read without it while watching.
    std::atomic<std::size_t> running_ = 0;
    std::atomic<unsigned long> job_ = 0;
    std::atomic<bool> stopping_ = false;
    std::exception_ptr failure_;
    std::vector<std::jthread> workers_;
};

}  // namespace morvale
