// How a network was made: the rows it was built on, as the arrangement kept
// them, and the choices of the construction. JSON keeps it; the network file
// has no room for it, so a network read from one has none.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "dataset/arrangement.h"
#include "network/layer_columns.h"
#include "request/build_request.h"

namespace morvale {

struct Study {
    RowStudy rows;
    std::string node = "quadratic";  // as the option table names them
    std::string criterion = "checking";
    std::string algorithm = "layers";
    int folds = 5;
    std::uint64_t seed = 1;
    int blockRows = defaultBlockRows;
    std::string blend = "none";
    // The criterion's relative error of the network's layer, as the build
    // selected by it: with kfold, cross-validated; none where not known.
    std::optional<double> selectionError = std::nullopt;

    // The nodes were fitted on every row, so no row was held out of the fit.
    bool fittedOnAllRows() const;
    // The option that made it so, as the command line spells it: "--criterion press", "--algorithm subsets".
    std::string fittedOnAllRowsBy() const;
};

// The study of a build of rows arranged as rows says, by request.
Study studyOf(const RowStudy& rows, const BuildRequest& request);

// The "study" member of the JSON form (doc/network-json.md).
nlohmann::ordered_json studyJson(const Study& study);

// std::invalid_argument naming the member at fault: "study.split.every: must be 2 or more".
Study studyFromJson(const nlohmann::json& value);

}  // namespace morvale
