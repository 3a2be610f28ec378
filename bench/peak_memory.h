// The process's peak resident memory, reset before what is measured.
#pragma once

#include <fstream>
#include <string>

namespace morvale {

// The largest resident set since the last reset, in bytes.
inline double peakResidentBytes() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) * 1024;
    }
    return 0;
}

inline void resetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace morvale
