/*
 * A thread redraws one status line until the destructor stops it. One mutex guards the text, the
 * screen state and the writes, so other output belongs in aside. That callback must not call tell
 * or clear: the mutex is not recursive.
 */
#include "cli/progress_line.h"

#include <utility>

namespace morvale {

namespace {

constexpr auto redrawInterval = std::chrono::milliseconds(200);
const char* const clearLine = "\r\x1b[K";

}  // namespace

ProgressLine::ProgressLine(std::ostream& err, bool shown, std::chrono::milliseconds delay)
    : err_(err), shown_(shown), delay_(delay) {
    if (shown_) thread_ = std::thread([this] { run(); });
}

ProgressLine::~ProgressLine() {
    if (!shown_) return;
    {
        // Set under the lock, or the thread could miss the wake-up between its test and its wait.
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
    // Only after the join, when no redraw can follow.
    clear();
}

void ProgressLine::tell(std::string what) {
    if (!shown_) return;
    const std::lock_guard lock(mutex_);
    what_ = std::move(what);
}

void ProgressLine::clear() {
    aside([] {});
}

void ProgressLine::aside(const std::function<void()>& write) {
    if (!shown_) {
        write();
        return;
    }
    const std::lock_guard lock(mutex_);
    if (onScreen_) err_ << clearLine << std::flush;
    onScreen_ = false;
    write();
}

void ProgressLine::redraw() {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(Clock::now() - start_).count();
    std::string line = what_ + " (" + std::to_string(seconds) + " s)";
    if (onScreen_ && line == drawn_) return;  // a terminal over a slow link gets no more than it needs
    err_ << clearLine << line << std::flush;
    drawn_ = std::move(line);
    onScreen_ = true;
}

void ProgressLine::run() {
    std::unique_lock lock(mutex_);
    // Stopping ends this wait early, so quick work draws nothing and is not held up.
    wake_.wait_for(lock, delay_, [this] { return stopping_; });
    while (!stopping_) {
        if (!what_.empty()) redraw();
        wake_.wait_for(lock, redrawInterval, [this] { return stopping_; });
    }
}

}  // namespace morvale
