// File names as the text screen can show them.
#pragma once

#include <string>
#include <string_view>

namespace morvale {

// One cell per character: control characters (which the console would act
// on) and each character outside ASCII become "?".
std::string shownName(std::string_view name);

}  // namespace morvale
