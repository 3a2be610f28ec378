#include "screen/shown_name.h"

namespace morvale {

std::string shownName(std::string_view name) {
    std::string shown;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80 && byte < 0xC0) continue;  // the rest of a UTF-8 sequence
        shown.push_back(byte < 32 || byte >= 127 ? '?' : c);
    }
    return shown;
}

}  // namespace morvale
