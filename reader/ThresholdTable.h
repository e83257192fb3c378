#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace protocol {

// The reader's threshold for each level 0-9: 64 + 2 x level, with a percent sign.
using ThresholdTable = std::array<std::string, 10>;

ThresholdTable BuildThresholdTable();

// The threshold a GETCONFIG reply reports: the leading number of its
// characters 16 and 17 (fewer when the reply is shorter).
double ReplyThreshold(std::string_view reply);

struct ReadBack {
    int level;
    std::string entry;
    bool operator==(const ReadBack&) const = default;
};

// One pass of the search: the level and its entry if the entry stands for
// `threshold`, compared as numbers.
std::optional<ReadBack> MatchAt(const ThresholdTable& table, int level, double threshold);

} // namespace protocol
