/*
 * Runs the tasks of a job on the caller and on threads kept for later jobs. run sets up the job
 * under the mutex and raises job_; the caller and the woken threads then draw indexes from next_
 * in takeTasks, and run returns once running_ is back to 0. The fields hold a single job, so calls
 * of run must not overlap.
 */
#include "network/worker_pool.h"

#include <algorithm>
#include <chrono>

namespace morvale {

namespace {

constexpr auto watchTime = std::chrono::microseconds(200);

}  // namespace

template <class Ready>
void WorkerPool::watchBriefly(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + watchTime;
    while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
}

WorkerPool::WorkerPool(int threads) : threads_(std::max(threads, 1)) {}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    // The threads are joined as workers_ is destroyed: the last member goes first, while the mutex
    // and the conditions still exist.
    wake_.notify_all();
}

void WorkerPool::run(std::size_t count, const std::function<void(std::size_t)>& task, int threads) {
    threads = std::clamp(threads, 1, threads_);
    std::unique_lock lock(mutex_);
    for (int number = static_cast<int>(workers_.size()) + 1; number < threads; ++number) {
        // seen is read before job_ goes up, so a thread that starts late still finds this job new.
        workers_.emplace_back([this, number, seen = job_.load()] { work(number, seen); });
    }
    task_ = &task;
    count_ = count;
    next_ = 0;
    jobThreads_ = threads;
    failure_ = nullptr;
    ++job_;
    ++running_;
    lock.unlock();
    wake_.notify_all();
    takeTasks();
    watchBriefly([this] { return running_ == 0; });
    lock.lock();
    done_.wait(lock, [this] { return running_ == 0; });
    // A thread that wakes only now finds next_ at count_ and does not touch the null task_.
    task_ = nullptr;
    if (failure_) std::rethrow_exception(failure_);
}

// Thread number (1 and up; the caller is 0) takes part in the jobs that
// ask for more threads than that.
void WorkerPool::work(int number, unsigned long seen) {
    std::unique_lock lock(mutex_);
    while (true) {
        lock.unlock();
        watchBriefly([&] { return stopping_ || job_ != seen; });
        lock.lock();
        wake_.wait(lock, [&] { return stopping_ || job_ != seen; });
        if (stopping_) return;
        seen = job_;
        if (number >= jobThreads_) continue;
        ++running_;
        lock.unlock();
        takeTasks();
        lock.lock();
    }
}

// Takes tasks until none is left, then counts this thread out of the job.
void WorkerPool::takeTasks() {
    std::unique_lock lock(mutex_);
    while (next_ < count_) {
        const std::size_t index = next_++;
        lock.unlock();
        try {
            (*task_)(index);
        } catch (...) {
            lock.lock();
            if (!failure_) failure_ = std::current_exception();
            // Hands out no further index; tasks already running still finish.
            next_ = count_;
            continue;
        }
        lock.lock();
    }
    if (--running_ == 0) done_.notify_all();
}

}  // namespace morvale
