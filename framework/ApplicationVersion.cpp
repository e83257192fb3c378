#include "Application.h"
#include "BuildVersion.h"

namespace framework {

namespace {

struct VersionNumbers {
    int major;
    int minor;
    int bug;
    int nonRelease;
};

constexpr VersionNumbers kBuilt = {kMajorVersion, kMinorVersion, kBugVersion, kNonReleaseVersion};

VersionNumbers& Reported() {
    static VersionNumbers numbers = kBuilt;
    return numbers;
}

} // namespace

int Application::MajorVersion() const { return Reported().major; }
int Application::MinorVersion() const { return Reported().minor; }
int Application::BugVersion() const { return Reported().bug; }
int Application::NonReleaseVersion() const { return Reported().nonRelease; }

namespace testing {

void UseVersion(int major, int minor, int bug, int nonRelease) {
    Reported() = {major, minor, bug, nonRelease};
}

void UseBuildVersion() { Reported() = kBuilt; }

} // namespace testing

} // namespace framework
