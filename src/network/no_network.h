// Why a build made no network, in the words every front end prints.
#pragma once

#include <string>

#include "dataset/data_set.h"

namespace morvale {

// Where nothing of the rows is at hand, as when they are held elsewhere.
std::string noNetworkReason();

// A candidate's error is relative to the checking rows' Y values, so with
// all of them 0 no candidate is scored; values whose fourth power overflows
// make every sum of a fit infinite.
std::string noNetworkReason(const DataTable& data);

}  // namespace morvale
