/*
 * At least one thread, because hardware_concurrency may return 0.
 */
#include "platform/thread_count.h"

#include <algorithm>
#include <thread>

namespace morvale {

int defaultThreadCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

}  // namespace morvale
