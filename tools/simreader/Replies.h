#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "SimulatedReaderOptions.h"

namespace simreader {

constexpr char kCr = '\r';

// What a healthy reader answers to `command` (empty for RESET, which gets no reply).
// GETCONFIG carries the threshold as two digits at characters 16 and 17.
std::string StandardReply(std::string_view command, int threshold);

// The reply the options call for, before splitting.
std::string ChooseReply(const SimulatedReaderOptions& options, const std::string& command,
                        int threshold);

// The reply cut into the parts the options ask for; never empty, parts are never empty unless the
// reply is.
std::vector<std::string> SplitReply(const std::string& reply,
                                    const SimulatedReaderOptions& options);

} // namespace simreader
