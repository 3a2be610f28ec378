#include "export/input_names.h"

#include <algorithm>
#include <array>
#include <regex>
#include <string_view>
#include <unordered_set>

#include "network/evaluator.h"

namespace morvale {

namespace {

constexpr std::array<std::string_view, 35> pythonKeywords = {
    "False", "None",     "True",  "and",    "as",   "assert", "async",  "await",    "break",
    "class", "continue", "def",   "del",    "elif", "else",   "except", "finally",  "for",
    "from",  "global",   "if",    "import", "in",   "is",     "lambda", "nonlocal", "not",
    "or",    "pass",     "raise", "return", "try",  "while",  "with",   "yield"};

bool isNameCharacter(char c, NameRules rules) {
    const bool alphanumeric = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    return alphanumeric || (rules == NameRules::spreadsheet && c == '.');
}

// A name a spreadsheet would take for a cell: A1, XFD1048576, R, C, R1C1.
bool looksLikeCell(const std::string& name) {
    static const std::regex cell("[A-Z]{1,3}[0-9]+|[RC]|R[0-9]*C[0-9]*|TRUE|FALSE",
                                 std::regex::optimize | std::regex::icase);
    return std::regex_match(name, cell);
}

// A spreadsheet's names are one name in any case.
std::string comparedForm(std::string name, NameRules rules) {
    if (rules != NameRules::spreadsheet) return name;
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return name;
}

bool isReserved(const std::string& name, NameRules rules) {
    // Nodes are node_1, node_2 ...; the function is morvale_predict.
    const std::string compared = comparedForm(name, rules);
    if (compared.starts_with("node_") || compared == "morvale_predict") return true;
    if (rules == NameRules::spreadsheet) return looksLikeCell(name);
    return std::find(pythonKeywords.begin(), pythonKeywords.end(), name) != pythonKeywords.end();
}

std::string identifierFor(const std::string& name, NameRules rules) {
    std::string identifier;
    for (const char c : name) identifier += isNameCharacter(c, rules) ? c : '_';
    if (identifier.empty() || (identifier.front() >= '0' && identifier.front() <= '9') || identifier.front() == '.') {
        identifier.insert(0, "_");
    }
    if (isReserved(identifier, rules)) identifier += '_';
    return identifier;
}

}  // namespace

std::string inputsUsedText(const NetworkNode& root, const ColumnNames& names) {
    const std::vector<int> used = usedVariables(root);
    std::string text = "Output " + names.y + " from";
    for (std::size_t i = 0; i < used.size(); ++i) text += (i == 0 ? " " : ", ") + variableName(names, used[i]);
    return text;
}

std::vector<std::string> inputIdentifiers(const ColumnNames& names, NameRules rules) {
    std::vector<std::string> identifiers;
    std::unordered_set<std::string> taken;
    for (const std::string& name : names.x) {
        const std::string base = identifierFor(name, rules);
        std::string identifier = base;
        for (int n = 2; taken.contains(comparedForm(identifier, rules)); ++n)
            identifier = base + "_" + std::to_string(n);
        taken.insert(comparedForm(identifier, rules));
        identifiers.push_back(identifier);
    }
    return identifiers;
}

}  // namespace morvale
