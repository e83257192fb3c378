/*
 * Fills the table of percentages, from "64%" at level 0 to "82%" at level 9.
 */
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

} // namespace protocol
