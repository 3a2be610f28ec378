// An option that takes one of a few names: the value it names, and a refusal
// that lists the names in the order given.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <CLI/CLI.hpp>

namespace morvale {

template <typename Value>
CLI::Validator namedValues(std::vector<std::pair<std::string, Value>> names) {
    std::string list;
    for (const auto& [name, value] : names) list += (list.empty() ? "" : ", ") + name;
    return CLI::Validator(
        [names, list](std::string& text) -> std::string {
            for (const auto& [name, value] : names) {
                if (text == name) {
                    text = std::to_string(static_cast<int>(value));
                    return "";
                }
            }
            return "\"" + text + "\" is not one of " + list;
        },
        list);
}

}  // namespace morvale
