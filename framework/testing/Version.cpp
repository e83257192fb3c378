/*
 * Packs four numbers into the framework's reported version, in the order given.
 */
#include "Version.h"

#include "../ReportedVersion.h"

namespace framework::testing {

void UseVersion(int major, int minor, int bug, int nonRelease) {
    SetReportedVersion(VersionNumbers{major, minor, bug, nonRelease});
}

} // namespace framework::testing
