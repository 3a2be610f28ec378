// A fixed array whose elements are numbered by the signed counts the program
// works with (rows, variables and candidates are 16-bit integers, numbered
// from 1): any integer indexes it. A negative number becomes a huge index,
// which the bounds checks of _GLIBCXX_ASSERTIONS catch as they do for std::array.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>

namespace morvale {

template <typename T, std::size_t N>
struct NumberedArray {
    using value_type = T;
    using iterator = typename std::array<T, N>::iterator;
    using const_iterator = typename std::array<T, N>::const_iterator;

    std::array<T, N> items{};

    template <std::integral Index>
    constexpr T& operator[](Index i) {
        return items[static_cast<std::size_t>(i)];
    }
    template <std::integral Index>
    constexpr const T& operator[](Index i) const {
        return items[static_cast<std::size_t>(i)];
    }

    constexpr iterator begin() { return items.begin(); }
    constexpr iterator end() { return items.end(); }
    constexpr const_iterator begin() const { return items.begin(); }
    constexpr const_iterator end() const { return items.end(); }
    static constexpr std::size_t size() { return N; }
    constexpr void fill(const T& value) { items.fill(value); }

    bool operator==(const NumberedArray&) const = default;
};

}  // namespace morvale
