#pragma once

#include <string>
#include <vector>

#include "../DisplayFailure.h"

namespace framework {

// Why Qt's platform of this name could not be opened, found by looking at
// this session's display afresh. `installed` tells whether Qt found a plugin.
// Asked only once Qt has failed, so a start that works costs no extra
// connection to the display.
PlatformFailure DiagnosePlatform(const std::string& platform, bool installed);

// The platforms Qt's messages say it tried and whether it found each one's
// plugin; where they name none, the one QT_QPA_PLATFORM names, or X.
struct TriedPlatform {
    std::string name;
    bool installed = true;
};
std::vector<TriedPlatform> TriedPlatforms(const std::vector<std::string>& messages);

} // namespace framework
