#include "platform/mapped_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace morvale {

namespace {

// The mappings a bus error may come from, read by the signal handler: only
// lock-free atomics, no allocation.
struct Mapping {
    std::atomic<std::uintptr_t> first{0};
    std::atomic<std::uintptr_t> last{0};  // 0: the slot is free
    std::atomic<bool> cut{false};
};
constexpr std::size_t mostMappings = 16;
std::array<Mapping, mostMappings> mappings;
struct sigaction previousHandler {};
// Set before the handler is installed: sysconf is no call for a signal handler.
std::uintptr_t pageSize = 0;

// A bus error inside a mapping means its file was shortened: the pages from
// the faulting one to the mapping's end become zeros, the mapping is marked
// and the read goes on. Any other bus error goes where it went before.
void onBusError(int signal, siginfo_t* info, void* context) {
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    for (Mapping& mapping : mappings) {
        const std::uintptr_t first = mapping.first.load();
        const std::uintptr_t last = mapping.last.load();
        if (last == 0 || address < first || address >= last) continue;
        const std::uintptr_t from = address / pageSize * pageSize;
        void* zeros = ::mmap(reinterpret_cast<void*>(from), last - from, PROT_READ,
                             MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
        if (zeros != MAP_FAILED) {
            mapping.cut.store(true);
            return;
        }
    }
    if ((previousHandler.sa_flags & SA_SIGINFO) != 0 && previousHandler.sa_sigaction != nullptr) {
        previousHandler.sa_sigaction(signal, info, context);
        return;
    }
    if (previousHandler.sa_handler != SIG_DFL && previousHandler.sa_handler != SIG_IGN &&
        previousHandler.sa_handler != nullptr) {
        previousHandler.sa_handler(signal);
        return;
    }
    // The fault comes again on return and now ends the program as it would have.
    ::signal(SIGBUS, SIG_DFL);
}

std::once_flag handlerInstalled;
std::mutex slotsInUse;

void installHandler() {
    pageSize = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previousHandler);
}

int takeSlot(const char* bytes, std::size_t size) {
    std::call_once(handlerInstalled, installHandler);
    const std::lock_guard lock(slotsInUse);
    for (std::size_t k = 0; k < mappings.size(); ++k) {
        if (mappings[k].last.load() != 0) continue;
        const auto first = reinterpret_cast<std::uintptr_t>(bytes);
        mappings[k].cut.store(false);
        mappings[k].first.store(first);
        mappings[k].last.store(first + size);
        return static_cast<int>(k);
    }
    return -1;
}

}  // namespace

MappedFile::MappedFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
        const auto size = static_cast<std::size_t>(status.st_size);
        // Populated at once: a page fault for every 4 KiB would cost more than the parse.
        void* bytes = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
        if (bytes != MAP_FAILED) {
            slot_ = takeSlot(static_cast<const char*>(bytes), size);
            // Without a slot a shortened file would end the program: it is read otherwise.
            if (slot_ < 0) {
                ::munmap(bytes, size);
            } else {
                bytes_ = static_cast<const char*>(bytes);
                size_ = size;
                descriptor_ = fd;
                return;
            }
        }
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (bytes_ == nullptr) return;
    ::munmap(const_cast<char*>(bytes_), size_);
    {
        const std::lock_guard lock(slotsInUse);
        mappings[static_cast<std::size_t>(slot_)].last.store(0);
    }
    ::close(descriptor_);
}

bool MappedFile::intact() const {
    if (bytes_ == nullptr) return true;
    struct stat status {};
    const bool sizeKept = ::fstat(descriptor_, &status) == 0 && static_cast<std::size_t>(status.st_size) >= size_;
    return sizeKept && !mappings[static_cast<std::size_t>(slot_)].cut.load();
}

}  // namespace morvale
