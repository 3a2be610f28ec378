/*
 * Converts a network file record to its 42 bytes and back. packRecord and unpackRecord are mirror
 * images: they share the offsets and the coefficient order, so a change to one must be made in the
 * other or stored files are misread.
 */
#include "netfile/format.h"

#include <algorithm>

namespace morvale {

namespace {

// The level takes bytes 0 and 1, six coefficients of 6 bytes fill 2 to 37, and the two inputs end
// the record at byte 41.
constexpr std::size_t leftInputOffset = 38;
constexpr std::size_t rightInputOffset = 40;

// Low byte first; the unsigned copy keeps the bit pattern of negative values, so -2 is stored as
// FE FF.
void putInt16(RecordBytes& bytes, std::size_t offset, std::int16_t value) {
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<std::uint8_t>(bits & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>(bits >> 8);
}

std::int16_t getInt16(std::span<const std::uint8_t, networkRecordBytes> bytes, std::size_t offset) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)));
}

// The last index, 5, gives 32, whose 6 bytes end just before leftInputOffset.
std::size_t coefficientOffset(std::size_t index) { return 2 + 6 * index; }

}  // namespace

RecordBytes packRecord(const NetworkFileRecord& record) {
    RecordBytes bytes{};
    putInt16(bytes, 0, record.level);
    const Real6* coefficients[] = {&record.a, &record.b, &record.c, &record.d, &record.e, &record.f};
    for (std::size_t i = 0; i < 6; ++i)
        std::copy(coefficients[i]->bytes.begin(), coefficients[i]->bytes.end(), bytes.begin() + coefficientOffset(i));
    putInt16(bytes, leftInputOffset, record.leftInput);
    putInt16(bytes, rightInputOffset, record.rightInput);
    return bytes;
}

NetworkFileRecord unpackRecord(std::span<const std::uint8_t, networkRecordBytes> bytes) {
    NetworkFileRecord record;
    record.level = getInt16(bytes, 0);
    Real6* coefficients[] = {&record.a, &record.b, &record.c, &record.d, &record.e, &record.f};
    for (std::size_t i = 0; i < 6; ++i) {
        const auto start = bytes.begin() + static_cast<std::ptrdiff_t>(coefficientOffset(i));
        std::copy(start, start + 6, coefficients[i]->bytes.begin());
    }
    record.leftInput = getInt16(bytes, leftInputOffset);
    record.rightInput = getInt16(bytes, rightInputOffset);
    return record;
}

}  // namespace morvale
