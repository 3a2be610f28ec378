// CSV and TSV files on the command line: the columns chosen by the options
// or by a network's names, the reader's faults as errors naming the file.
#pragma once

#include <memory>
#include <string>

#include "cli/data_input.h"

namespace morvale {

// A name ending in .csv or .tsv, or --delimiter given.
bool isCsvInput(const std::string& path, const DataArguments& arguments);

std::unique_ptr<DataSet> loadCsv(const std::string& path, const DataArguments& arguments, const DataNeeds& needs,
                                 CommandStreams& streams);

}  // namespace morvale
