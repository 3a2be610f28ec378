// A line on standard error that tells what long work is doing, redrawn by
// a thread of its own, so that work which reports nothing for a while (the
// sums of a wide layer, a search of subsets) still shows it is running.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>

namespace morvale {

class ProgressLine {
public:
    // Work quicker than this shows no progress at all.
    static constexpr std::chrono::milliseconds defaultDelay{1000};

    // Nothing is ever written when not shown (standard error is no terminal, or -q).
    ProgressLine(std::ostream& err, bool shown, std::chrono::milliseconds delay = defaultDelay);
    ~ProgressLine();
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // What the work does now: "Layer 2: node 40 of 276, minimum error 0.0123";
    // shown with the seconds since the work began, once it has taken a second.
    void tell(std::string what);
    // Takes the line off the screen; the next redraw brings it back.
    void clear();
    // Other output, written with the line off the screen and no redraw in between.
    void aside(const std::function<void()>& write);

private:
    using Clock = std::chrono::steady_clock;
    void redraw();  // with mutex_ held
    void run();

    std::ostream& err_;
    bool shown_;
    std::chrono::milliseconds delay_;
    Clock::time_point start_ = Clock::now();
    std::mutex mutex_;
    std::condition_variable wake_;
    std::string what_;
    std::string drawn_;  // the line on the screen
    bool onScreen_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace morvale
