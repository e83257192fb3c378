#pragma once

#include <optional>

namespace framework {

struct VersionNumbers {
    int major;
    int minor;
    int bug;
    int nonRelease;
};

// Numbers the application reports in place of the build's; nothing, or
// Shutdown(), goes back to the build's own.
void SetReportedVersion(std::optional<VersionNumbers> numbers);

} // namespace framework
