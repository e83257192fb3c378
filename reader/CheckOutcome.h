#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ReadBack.h"
#include "ThresholdTable.h"

namespace protocol {

// What the check tells the user once the reader's threshold has been read back.
struct CheckOutcome {
    bool success;
    std::string message;
};

// `chosenLevel` is the level digit that went out with SETTHRESH.
CheckOutcome DecideReadBack(const std::optional<ReadBack>& found, std::string_view chosenLevel);
// The same for a GETCONFIG reply, read back without giving way.
CheckOutcome DecideReadBack(std::string_view reply, const ThresholdTable& table,
                            std::string_view chosenLevel);

} // namespace protocol
