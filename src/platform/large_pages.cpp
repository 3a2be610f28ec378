#include "platform/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace morvale {

namespace {

constexpr std::uintptr_t largePage = std::uintptr_t{1} << 21;

}  // namespace

void adviseLargePages(const void* first, std::size_t bytes) {
    const auto start = reinterpret_cast<std::uintptr_t>(first);
    const std::uintptr_t from = (start + largePage - 1) / largePage * largePage;
    const std::uintptr_t to = (start + bytes) / largePage * largePage;
    // Only whole large pages inside the block; a refusal leaves the small pages.
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace morvale
