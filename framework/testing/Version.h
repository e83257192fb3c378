#pragma once

namespace framework::testing {

// The version numbers the application reports, in place of the build's, until
// the framework shuts down: four distinct numbers show where each one lands.
void UseVersion(int major, int minor, int bug, int nonRelease);

} // namespace framework::testing
