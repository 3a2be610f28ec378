// A command that cannot do its work: "morvale: SUBJECT: REASON" on standard
// error and exit status 1 (2 for a value that is no use). The subject is a
// file name where there is one, else the option; without a subject, the
// reason alone.
#pragma once

#include <string>

namespace morvale {

struct CommandError {
    std::string subject;
    std::string reason;
    int status = 1;
};

constexpr int usageStatus = 2;

}  // namespace morvale
