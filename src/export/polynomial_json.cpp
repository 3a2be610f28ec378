/*
 * Writes the polynomial to the stream as one JSON object, term by term in the order given, with
 * whatever writeJsonNames adds placed between the variable count and the terms.
 */
#include "export/polynomial_json.h"

#include <ostream>

#include "netfile/network_json.h"

namespace morvale {

void writePolynomialJson(std::ostream& out, const Polynomial& polynomial, std::int32_t variableCount,
                         const ColumnNames& names) {
    out << "{\n  \"format\": \"morvale polynomial\",\n  \"version\": 1,\n  \"variableCount\": " << variableCount;
    writeJsonNames(out, names);
    out << ",\n  \"terms\": [";
    for (std::size_t i = 0; i < polynomial.size(); ++i) {
        out << (i == 0 ? "\n" : ",\n") << "    {\"coefficient\": " << jsonNumber(polynomial[i].coefficient)
            << ", \"powers\": {";
        // The constant term has an empty monomial, so its powers come out as an empty object.
        for (std::size_t j = 0; j < polynomial[i].monomial.size(); ++j) {
            const auto& [variable, power] = polynomial[i].monomial[j];
            out << (j == 0 ? "" : ", ") << "\"X" << variable << "\": " << power;
        }
        out << "}}";
    }
    out << "\n  ]\n}\n";
}

}  // namespace morvale
