// How many threads a job uses when the user names no number: the build's
// and the reading's default, for every front end.
#pragma once

namespace morvale {

int defaultThreadCount();

}  // namespace morvale
