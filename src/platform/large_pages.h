// Memory that a large table fills soon: backed by large pages where the
// system grants them, so that filling it costs one page fault per 2 MiB
// instead of one per 4 KiB.
#pragma once

#include <cstddef>

namespace morvale {

void adviseLargePages(const void* first, std::size_t bytes);

}  // namespace morvale
