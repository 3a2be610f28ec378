// Any text typed into a numeric item of Set Options, or given to the same
// option on the command line: refused, or stored as a value within range.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "dataset/rules.h"
#include "network/stopping_rule.h"
#include "platform/real6.h"

using namespace morvale;

namespace {

enum class Item : std::uint8_t { trainingSize, minimumError, percentImprovement, maxLayers };
constexpr int itemCount = 4;

Refusal store(Item item, StoppingRule& rule, DataSet& data, std::string_view text) {
    switch (item) {
    case Item::trainingSize: return setTrainingSize(data, text);
    case Item::minimumError: return setMinimumError(rule, text);
    case Item::percentImprovement: return setPercentImprovement(rule, text);
    case Item::maxLayers: break;
    }
    return setMaxLayers(rule, text);
}

bool withinRange(Item item, const StoppingRule& rule, const DataSet& data) {
    switch (item) {
    case Item::trainingSize: return trainingSizes(data.observationCount).contains(data.trainingCount);
    case Item::minimumError: return rule.minimumError >= 0 && rule.minimumError <= roundToReal6(0.005);
    case Item::percentImprovement: return rule.percentImprovement >= 0 && rule.percentImprovement <= 50;
    case Item::maxLayers: break;
    }
    return rule.maxLayers >= 1;
}

bool sameRule(const StoppingRule& a, const StoppingRule& b) {
    return a.minimumError == b.minimumError && a.percentImprovement == b.percentImprovement &&
           a.maxLayers == b.maxLayers;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const auto item = static_cast<Item>(data[0] % itemCount);
    DataSet table(0, 0);
    table.observationCount = data[1];
    const std::string_view text(reinterpret_cast<const char*>(data) + 2, size - 2);
    StoppingRule rule;
    const StoppingRule before = rule;
    const Refusal refusal = store(item, rule, table, text);
    if (!refusal) {
        if (!withinRange(item, rule, table)) std::abort();
    } else if (refusal->empty() || !sameRule(rule, before) || table.trainingCount != 0) {
        std::abort();  // a refused text changed something, or was refused without a reason
    }
    return 0;
}
