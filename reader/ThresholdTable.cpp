#include "ThresholdTable.h"

#include <framework/Text.h>

namespace protocol {

ThresholdTable BuildThresholdTable() {
    ThresholdTable table;
    for (int level = 0; level < static_cast<int>(table.size()); ++level) {
        table[static_cast<std::size_t>(level)] = framework::Str(64 + 2 * level) + "%";
    }
    return table;
}

double ReplyThreshold(std::string_view reply) {
    return framework::Val(framework::Mid(reply, 16, 2));
}

std::optional<ReadBack> MatchAt(const ThresholdTable& table, int level, double threshold) {
    const std::string& entry = table[static_cast<std::size_t>(level)];
    if (framework::Val(entry) != threshold) {
        return std::nullopt;
    }
    return ReadBack{level, entry};
}

} // namespace protocol
