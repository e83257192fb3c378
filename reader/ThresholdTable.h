#pragma once

#include <array>
#include <string>

namespace protocol {

// The reader's threshold for each level 0-9: 64 + 2 x level, with a percent sign.
using ThresholdTable = std::array<std::string, 10>;

ThresholdTable BuildThresholdTable();

} // namespace protocol
