#include "platform/file_handle.h"

#include "platform/pc.h"

namespace morvale {

void writeOrFail(std::FILE* file, std::string_view text, std::string_view operation, std::string_view name) {
    if (std::fwrite(text.data(), 1, text.size(), file) != text.size() || std::fflush(file) != 0) {
        fatalError(operation, name);
    }
}

void closeOrFail(FileHandle& file, std::string_view operation, std::string_view name) {
    std::FILE* open = file.release();
    if (open && std::fclose(open) != 0) fatalError(operation, name);
}

}  // namespace morvale
