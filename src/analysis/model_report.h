// One page about a network and data it is measured on: its study, the fit
// per set, the chart and the scatter, the drawing, the inputs and the
// formula. The page is self-contained (pictures as data: URIs, no script, a
// policy that forbids fetching anything), so it opens offline and mails whole.
#pragma once

#include <string>

#include "dataset/data_set.h"
#include "netfile/stored_network.h"

namespace morvale {

// data has the training set the fit table and the importance use.
std::string modelReportPage(const StoredNetwork& network, const DataSet& data, const std::string& title);

}  // namespace morvale
