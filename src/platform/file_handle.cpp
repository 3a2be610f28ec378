/*
 * Opens streams through the host's function, or fopen where none is set, and turns failed writes
 * and closes into a false result or a fatal error.
 */
#include "platform/file_handle.h"

#include "platform/pc.h"

namespace morvale {

FileHandle openFile(Pc& pc, const std::string& name, const char* mode) {
    return FileHandle(pc.host.openFile ? pc.host.openFile(name, mode) : std::fopen(name.c_str(), mode));
}

bool writeAll(std::FILE* file, std::string_view text) {
    return std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
}

bool closeFile(FileHandle& file) {
    // Released first, so that the handle's deleter cannot close the stream a second time; closing
    // here also keeps the result of fclose, which the deleter drops.
    std::FILE* open = file.release();
    return !open || std::fclose(open) == 0;
}

void writeOrFail(std::FILE* file, std::string_view text, std::string_view operation, std::string_view name) {
    if (!writeAll(file, text)) fatalError(operation, name);
}

void closeOrFail(FileHandle& file, std::string_view operation, std::string_view name) {
    if (!closeFile(file)) fatalError(operation, name);
}

}  // namespace morvale
