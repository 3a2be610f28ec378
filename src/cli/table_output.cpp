#include "cli/table_output.h"

#include <array>
#include <charconv>

namespace morvale {

std::string exactNumber(double value) {
    std::array<char, 32> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value).ptr;
    return std::string(buffer.data(), end);
}

std::string csvRecord(const std::vector<std::string>& fields) {
    std::string record;
    for (const std::string& field : fields) record += (record.empty() ? "" : ",") + field;
    return record + "\r\n";
}

}  // namespace morvale
