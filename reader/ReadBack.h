#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ThresholdTable.h"

namespace protocol {

struct ReadBack {
    int level;
    std::string entry;
};

// The reading of a GETCONFIG reply back to a level: the first level whose entry
// equals, as a number, the reply's characters 16 and 17 (fewer when the reply
// is shorter). One level is tried per step, so that the worker can give way
// between the passes.
class ReadBackSearch {
public:
    ReadBackSearch(std::string_view reply, ThresholdTable table);

    // Tries the next level. True once the search is over: that level matched,
    // or it was the last one.
    bool Step();
    const std::optional<ReadBack>& Found() const { return m_found; }

private:
    ThresholdTable m_table;
    double m_threshold;
    int m_level = 0;
    std::optional<ReadBack> m_found;
};

// The whole search at once.
std::optional<ReadBack> ReadBackLevel(std::string_view reply, const ThresholdTable& table);

} // namespace protocol
