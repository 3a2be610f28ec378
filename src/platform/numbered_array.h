// Tables whose elements are numbered by the signed counts the program works
// with (rows, variables and candidates, numbered from 1): any integer indexes
// them. A negative number becomes a huge index, which the bounds checks of
// _GLIBCXX_ASSERTIONS catch as they do for std::array, std::span and std::vector.
#pragma once

#include <algorithm>
#include <array>
#include <concepts>
#include <cstddef>
#include <span>
#include <vector>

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
    constexpr operator std::span<const T>() const { return items; }

    bool operator==(const NumberedArray&) const = default;
};

// A view of consecutive elements, e.g. one row of a table.
template <typename T>
class NumberedSpan {
public:
    explicit NumberedSpan(std::span<T> items) : items_(items) {}

    template <std::integral Index>
    T& operator[](Index i) const {
        return items_[static_cast<std::size_t>(i)];
    }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    operator std::span<const T>() const { return items_; }

    friend bool operator==(const NumberedSpan& a, const NumberedSpan& b) {
        return std::ranges::equal(a.items_, b.items_);
    }

private:
    std::span<T> items_;
};

// A growable table, otherwise as NumberedArray.
template <typename T>
class NumberedVector {
public:
    NumberedVector() = default;
    explicit NumberedVector(std::size_t size, const T& value = T{}) : items_(size, value) {}

    template <std::integral Index>
    T& operator[](Index i) {
        return items_[static_cast<std::size_t>(i)];
    }
    template <std::integral Index>
    const T& operator[](Index i) const {
        return items_[static_cast<std::size_t>(i)];
    }

    auto begin() { return items_.begin(); }
    auto end() { return items_.end(); }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    std::size_t size() const { return items_.size(); }
    T* data() { return items_.data(); }
    const T* data() const { return items_.data(); }
    void resize(std::size_t size, const T& value = T{}) { items_.resize(size, value); }
    void fill(const T& value) { std::ranges::fill(items_, value); }
    operator std::span<const T>() const { return items_; }

    bool operator==(const NumberedVector&) const = default;

private:
    std::vector<T> items_;
};

}  // namespace morvale
