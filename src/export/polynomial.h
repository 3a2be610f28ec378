// A network multiplied out into one polynomial in its X variables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "network/node.h"

namespace morvale {

// X variable number and its power (at least 1), by ascending variable.
using Monomial = std::vector<std::pair<std::int32_t, std::int32_t>>;

struct PolynomialTerm {
    double coefficient = 0;
    Monomial monomial;  // empty: the constant term
};

// Terms collected, none with a zero coefficient, by ascending degree and
// within a degree with the higher powers of the lower variables first.
using Polynomial = std::vector<PolynomialTerm>;

constexpr std::size_t maxExpandedTerms = 10000;
// Products of two terms the whole expansion may form (a fraction of a second
// of work): where terms collapse into few, as in one variable, the term limit
// alone would allow minutes.
constexpr std::size_t maxTermProducts = 5'000'000;

// None when the network's polynomial, or that of any node in it, has more
// than maxTerms terms, or when multiplying it out takes more than maxProducts
// products of terms.
std::optional<Polynomial> expandNetwork(const NetworkNode& root, std::size_t maxTerms = maxExpandedTerms,
                                        std::size_t maxProducts = maxTermProducts);

}  // namespace morvale
