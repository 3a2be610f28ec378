#include "analysis/result_text.h"

#include <cmath>

#include "platform/numtext.h"
#include "platform/real6.h"

namespace morvale {

std::string resultToText(double value, int width, int decimals) {
    if (!(std::fabs(value) <= real6Largest)) return padLeft("Overflow", width);
    return realToText(value, width, decimals);
}

}  // namespace morvale
